// libFuzzer target for settings.json: any text gives settings or the defaults without a crash, a leak
// or undefined behaviour, what would be written back holds only the owned keys (a few bytes, however
// deep or large the input), and it reads back to the same window size and ads switch.
// With RL_SETTINGS_SEEDS_OUT=DIR set, the binary writes its seed files into DIR and exits instead.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/services/SettingsFile.hpp"

namespace {

using platform::SettingsFile;

// Files as the game writes them, and the shapes a hand edit or a later build leaves.
void WriteSeeds(const std::string& dir) {
    const std::pair<const char*, std::string> seeds[] = {
        {"written.json",
         [] {
             SettingsFile f = SettingsFile::Parse("{}", "seed");
             f.SetWindowSize({540, 960});
             return f.Text();
         }()},
        {"ads-off.json", R"({"ads": false, "window": {"width": 1280, "height": 720}})"},
        {"hand-edit.json",
         "{\n  \"window\": {\"width\": 800, \"height\": 600, \"display\": 1},\n  \"music\": false\n}\n"},
        {"later-build.json",
         R"({"window": {"width": 64, "height": 16384}, "ads": true, "later": [[1], {"a": null}]})"},
        {"odd.json", R"({"window": {"width": 800.5, "height": -5}, "ads": "off"})"},
        {"cut.json", R"({"window": {"width": 800)"},
    };
    for (const auto& [name, text] : seeds) std::ofstream(dir + "/" + name, std::ios::binary) << text;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* out = std::getenv("RL_SETTINGS_SEEDS_OUT")) {
        WriteSeeds(out);
        std::exit(0);
    }
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > SettingsFile::kMaxBytes) return -1;  // Load refuses these before parsing
    const SettingsFile f =
        SettingsFile::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    const auto size1 = f.windowSize();
    const bool adsOff = f.adsOff();
    const std::string text = f.Text();
    // {"ads": false, "window": {"height": 16384, "width": 16384}} laid out: well under 100 bytes.
    if (text.size() > 100) Fail("the text to write back holds more than the owned keys");
    const SettingsFile again = SettingsFile::Parse(text, "fuzz");
    if (again.windowSize() != size1 || again.adsOff() != adsOff)
        Fail("the written text reads back differently");
    if (again.Text() != text) Fail("the written text is not written again the same");
    return 0;
}
