// rangeline in a browser page. The page passes its URL's ?args=... as the command line, parsed as on a
// desktop (a bad flag prints the usage to the console and main returns 2, which the page shows). The
// game's frames come from the browser's frame callback (emscripten_set_main_loop), since a frame must
// return to the page: the run's state lives on the heap, in the one Page. The data folder lives in the
// page's IndexedDB (platform/files/FileStore.hpp): the run begins once it is loaded, and when a run
// ends (a time limit, a finished bot) the program exits once the last copy there is made. Exports
// rl_ui_object, what a UI object shows, for the page's tests.
#include <emscripten.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "app/CommandLine.hpp"
#include "app/GameRun.hpp"
#include "app/RegisterTypes.hpp"
#include "app/RunOptions.hpp"
#include "app/UiProbe.hpp"
#include "platform/files/FileStore.hpp"
#include "platform/run/DataDir.hpp"

namespace {

// Where the page's file packager mounts the content.
constexpr const char* kContentDir = "/content";

struct Page {
    app::RunOptions options;
    std::unique_ptr<app::GameRun> run;
    bool ended = false;
    int exitCode = 0;
};

// The page's one run, reached from the browser's callbacks.
Page* page = nullptr;

void EndRun(int code) {
    page->ended = true;
    page->exitCode = code;
    // The engine closes down here: queued saves are written, and their copy to the store is queued.
    page->run.reset();
}

void Frame(void*) {
    if (page->ended) {
        if (platform::files::StoreBusy()) return;
        emscripten_cancel_main_loop();
        emscripten_force_exit(page->exitCode);
        return;
    }
    if (!page->run) {
        // Nothing may read the data folder before the store has filled it.
        if (platform::files::StoreLoading()) return;
        int code = 0;
        page->run = app::GameRun::Begin(page->options, code);
        if (!page->run) EndRun(code);
        return;
    }
    if (!page->run->Frame()) EndRun(page->run->Finish());
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* rl_ui_object(const char* path) {
    static std::string answer;
    answer = page && page->run ? app::UiProbe(page->run->engine(), path)
                               : R"({"found":false,"window":[1,1],"playArea":[0,0,1,1]})";
    return answer.c_str();
}

int main(int argc, char** argv) {
    app::RegisterTypes();
    app::Command c = app::ParseCommandLine(argc, argv);
    switch (c.kind) {
        case app::Command::Kind::Exit:
            return c.exitCode;
        case app::Command::Kind::Validate:
            return app::Validate(c.files, c.run.contentDir.empty() ? kContentDir : c.run.contentDir);
        case app::Command::Kind::Report:
            spdlog::error("report plays every level many times over; run it on a desktop");
            return 2;
        case app::Command::Kind::Generate:
            spdlog::error("generate writes content files; run it on a desktop");
            return 2;
        case app::Command::Kind::Run:
            break;
    }
    app::RunOptions& o = c.run;
    if (o.contentDir.empty()) o.contentDir = kContentDir;
    o.dataDir = platform::ResolveDataDir(o.dataDir);
    if (o.dataDir.empty()) return 1;
    platform::files::OpenStore(o.dataDir);
    page = new Page{.options = std::move(o)};
    // Every animation frame of the browser; main returns at once and the page goes on.
    emscripten_set_main_loop_arg(Frame, page, 0, false);
    return 0;
}
