// The desktop's store is the disk: written and synced files last as they are.
#include "platform/files/FileStore.hpp"

namespace platform::files {

void OpenStore(const std::string&) {}
bool StoreLoading() {
    return false;
}
void PersistSoon() {}
bool StoreBusy() {
    return false;
}
int StoreError() {
    return 0;
}

}  // namespace platform::files
