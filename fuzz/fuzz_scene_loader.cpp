// libFuzzer target for the scene loader: one input is a scene file and up to three templates it may
// place ("Templates/Fuzz/A" .. "C"), separated by NUL bytes, checked as `rangeline validate` checks a
// file. The shipped templates and texts sit beside them, so real placements build and the menu rules
// run. A scene that passes is then played for a few frames in a headless engine, at the smallest and the
// largest step a run may take, so that faults which only show in play (a clock run to infinity by a
// number validate let through) are in reach too. Any crash, hang or sanitizer report is a finding;
// content errors are the expected answer to bad input.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "app/RegisterTypes.hpp"
#include "app/RunOptions.hpp"
#include "app/SceneCheck.hpp"
#include "platform/Engine.hpp"
#include "platform/core/World.hpp"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<long>(text.size()));
}

// The same JSON without its layout, in half the bytes: a build parses each template it places.
std::string Compact(std::string_view text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    return doc.is_discarded() ? std::string(text)
                              : doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A private content folder for this process: the shipped templates (compacted) and texts, then the
// input's files. Removed at exit (libFuzzer ends with exit() after a run or a finding alike).
struct FuzzContent {
    std::string dir;
    ~FuzzContent() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const std::string& ContentDir() {
    static const FuzzContent content = [] {
        std::string pattern = (fs::temp_directory_path() / "rangeline-fuzz-scene-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        const fs::path shipped = fs::path(RL_CONTENT_DIR) / "Templates";
        for (const auto& e : fs::recursive_directory_iterator(shipped)) {
            if (!e.is_regular_file()) continue;
            const fs::path to = fs::path(pattern) / "Templates" / fs::relative(e.path(), shipped);
            fs::create_directories(to.parent_path());
            WriteFile(to.string(), Compact(ReadAll(e.path())));
        }
        fs::copy(std::string(RL_CONTENT_DIR) + "/text", pattern + "/text", fs::copy_options::recursive);
        fs::create_directories(pattern + "/Templates/Fuzz");
        fs::create_directories(pattern + "/Scenes");
        return FuzzContent{pattern};
    }();
    return content.dir;
}

// A fresh engine and data folder for each input, so that nothing one input saved reaches the next.
void Play(const std::string& dir) {
    const std::string data = dir + "/Data";
    std::error_code ec;
    fs::remove_all(data, ec);
    platform::Engine engine({.headless = true, .dataDir = data, .contentDir = dir});
    if (!engine.world().LoadSceneNow("Scenes/Fuzz")) return;
    const auto smallest = static_cast<float>(app::kFixedDtRange.min);
    const auto largest = static_cast<float>(app::kFixedDtRange.max);
    for (const float dt : {1.0f / 60.0f, smallest, largest, largest, 1.0f / 60.0f}) engine.Step(dt);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    app::RegisterTypes();
    ContentDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& dir = ContentDir();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const char* names[] = {"/Scenes/Fuzz.scene.json", "/Templates/Fuzz/A.template.json",
                           "/Templates/Fuzz/B.template.json", "/Templates/Fuzz/C.template.json"};
    std::size_t start = 0;
    for (std::size_t part = 0; part < 4; ++part) {
        // A missing part is a missing file, so "template not found" stays reachable.
        const std::string path = dir + names[part];
        if (start > input.size()) {
            std::error_code ec;
            fs::remove(path, ec);
            continue;
        }
        const std::size_t end = part < 3 ? std::min(input.find('\0', start), input.size()) : input.size();
        WriteFile(path, input.substr(start, end - start));
        start = end + 1;
    }
    if (app::CheckSceneFile(dir + names[0], dir).empty()) Play(dir);
    return 0;
}
