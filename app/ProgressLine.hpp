// A progress line on stderr for long work made of parts (levels): "<what>: 3/100 done, 12.5 s, about
// 400.0 s left". On a terminal one line updated in place, otherwise a line per part. The caller
// serialises the calls.
#pragma once

#include <chrono>
#include <string>

namespace app {

class ProgressLine {
public:
    ProgressLine(std::string what, int total);

    // One more part finished.
    void Done();
    // Ends the line on a terminal.
    void End() const;

private:
    std::string what_;
    int total_;
    int done_ = 0;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace app
