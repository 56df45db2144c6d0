#include "platform/core/Connections.hpp"

namespace platform {

void Connections::CutAll() {
    // Taken out first: a cut that reaches back into this set finds it already empty.
    std::vector<Link> links;
    links.swap(links_);
    for (const Link& l : links)
        if (Object* target = l.target.Get()) l.cut(target, l.subscriber);
}

}  // namespace platform
