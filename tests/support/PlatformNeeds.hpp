// What the platform running the suite lacks. The web build's suite runs under node, where no process
// forks, no file-size limit or file lock holds and no other program (Mono) starts; a test that needs one
// of these skips there and says why: RL_SKIP_UNLESS(Fork).
#pragma once

#include <gtest/gtest.h>

namespace testing_support {

enum class Need { Fork, FileLock, FileSizeLimit, Mono };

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
        case Need::FileLock:
            return "needs a file lock held by another process, which the web build does not have";
        case Need::FileSizeLimit:
            return "needs a file-size limit (RLIMIT_FSIZE), which the web build does not have";
        case Need::Mono:
            return "needs Mono's serializer, a program the web build cannot start";
    }
    return nullptr;
}

}  // namespace testing_support

#define RL_SKIP_UNLESS(need) \
    if (const char* why_ = ::testing_support::Lacks(::testing_support::Need::need)) GTEST_SKIP() << why_
