#include "platform/services/JsonLinesSink.hpp"

#include <unistd.h>

#include <chrono>

#include "platform/files/FileWrite.hpp"

namespace platform {

bool JsonLinesSink::Append(const std::string& event, nlohmann::json fields) {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"time", now}, {"event", event}};
    for (auto& [k, v] : fields.items()) line[k] = v;
    const std::string text = line.dump() + '\n';
    std::lock_guard lock(mutex_);
    // A link planted under the file's name, or as the folder, must not lead the write out of the
    // folder, and a FIFO must not block it.
    const int fd = files::OpenForAppend(path_);
    if (fd < 0) return false;
    const bool ok = files::WriteAll(fd, text);
    return ::close(fd) == 0 && ok;
}

}  // namespace platform
