/*
 * Counts finished parts and prints to stderr the time spent and an estimate of the time left.
 */
#include "app/ProgressLine.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace app {

ProgressLine::ProgressLine(std::string what, int total)
    : what_(std::move(what)),
      total_(total),
      terminal_(isatty(STDERR_FILENO) != 0),
      start_(std::chrono::steady_clock::now()) {}

void ProgressLine::Done() {
    const int done = std::min(++done_, total_);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Assumes the remaining parts take the average time so far: 3 of 100 done in 12 s gives 12 *
    // 97 / 3 = 388 s.
    const double left = done > 0 ? elapsed * (total_ - done) / done : 0;
    std::fprintf(stderr, "%s%s: %d/%d done, %.1f s, about %.1f s left%s", terminal_ ? "\r" : "",
                 what_.c_str(), done, total_, elapsed, left, terminal_ ? "   " : "\n");
    std::fflush(stderr);
}

void ProgressLine::End() const {
    if (terminal_ && done_ > 0) std::fputc('\n', stderr);
}

}  // namespace app
