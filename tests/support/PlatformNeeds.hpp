// What the platform running the suite lacks. The web build's suite runs under node, where no process
// forks, no second thread starts, no file-size limit or file lock holds, the file system makes no FIFOs
// and keeps file times in whole seconds nor hard links, no other program (Mono) starts, and addresses open in
// a browser tab; a test that needs one of
// these skips there and says why: RL_SKIP_UNLESS(Fork).
#pragma once

#include <gtest/gtest.h>

namespace testing_support {

enum class Need { Fork, Thread, FileLock, FileSizeLimit, Fifo, FineFileTimes, Mono, HardLink, DesktopOpener };

#ifdef __EMSCRIPTEN__
inline constexpr bool kWebBuild = true;
#else
inline constexpr bool kWebBuild = false;
#endif

// Why this platform cannot give `need`; nullptr when it can.
constexpr const char* Lacks(Need need) {
    if (!kWebBuild) return nullptr;
    switch (need) {
        case Need::Fork:
            return "needs fork(), which the web build (WebAssembly under node) does not have";
        case Need::Thread:
            return "needs a second thread, which the web build does not have";
        case Need::FileLock:
            return "needs a file lock that keeps a second holder out; the web build's locks never refuse one";
        case Need::FileSizeLimit:
            return "needs a file-size limit (RLIMIT_FSIZE), which the web build does not have";
        case Need::Fifo:
            return "needs a FIFO, which the web build's file system does not make";
        case Need::FineFileTimes:
            return "needs file times finer than a second; the web build's file system keeps whole seconds";
        case Need::Mono:
            return "needs Mono's serializer, a program the web build cannot start";
        case Need::HardLink:
            return "needs a hard link, which the web build's file system does not make";
        case Need::DesktopOpener:
            return "counts the desktop opener's calls; the web build opens a browser tab instead";
    }
    return nullptr;
}

}  // namespace testing_support

#define RL_SKIP_UNLESS(need) \
    if (const char* why_ = ::testing_support::Lacks(::testing_support::Need::need)) GTEST_SKIP() << why_
