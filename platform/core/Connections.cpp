#include "platform/core/Connections.hpp"

namespace platform {

void Connections::CutAll() {
    // Taken out first: a cut that reaches back into this set finds it already empty.
    std::vector<Subscription> links;
    links.swap(links_);
    for (Subscription& l : links) l.Reset();
}

}  // namespace platform
