// libFuzzer target for the recording reader: one input is the text of a recording, read as `--replay`
// reads one. A crash, a hang, a sanitizer report or an escaping exception is a finding, and so is a
// recording that reads but holds what the reader promises to refuse (a step, a clock or a frame out of
// range, frames going back, an end before the last event).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Recording.hpp"
#include "app/RunOptions.hpp"
#include "platform/codec/DateTime.hpp"
#include "platform/content/FieldRange.hpp"

namespace {

void Check(bool promise) {
    if (!promise) std::abort();
}

void CheckRead(const app::Recording& r) {
    Check(app::kFixedDtRange.Holds(r.header.fixedDt));
    Check(r.header.clockTicks >= 0 && r.header.clockTicks <= platform::DateTime::kMaxTicks);
    std::int64_t last = 0;
    for (const app::RecordedEvent& e : r.events) {
        Check(e.frame >= last && e.frame <= app::kMaxFrame);
        last = e.frame;
        for (const float v : {e.event.position.x, e.event.position.y, e.event.amount})
            Check(platform::kAnyNumber.Holds(v));
    }
    if (r.end) {
        Check(r.end->frame >= last && r.end->frame <= app::kMaxFrame);
        Check(r.end->hash.empty() || r.end->hash.size() == 16);
    }
    Check(r.LastFrame() >= 0 && r.LastFrame() <= app::kMaxFrame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto r = app::ParseRecording(text, "fuzz.jsonl", error);
    if (r)
        CheckRead(*r);
    else
        Check(!error.empty());
    return 0;
}
