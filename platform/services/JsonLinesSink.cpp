#include "platform/services/JsonLinesSink.hpp"

#include <chrono>
#include <fstream>

namespace platform {

bool JsonLinesSink::Append(const std::string& event, nlohmann::json fields) {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"time", now}, {"event", event}};
    for (auto& [k, v] : fields.items()) line[k] = v;
    std::lock_guard lock(mutex_);
    std::ofstream out(path_, std::ios::app);
    if (!out) return false;
    out << line.dump() << '\n';
    return static_cast<bool>(out);
}

}  // namespace platform
