// The program's command line: the game's flags, `validate`, `report` and `generate`, parsed the same way by
// the desktop's and the browser's main. A bad flag prints the usage to stderr and comes back as exit code 2.
#pragma once

#include <string>
#include <vector>

#include "app/BalanceReport.hpp"
#include "app/Generate.hpp"
#include "app/RunOptions.hpp"

namespace app {

struct Command {
    enum class Kind { Run, Validate, Report, Generate, Exit };
    Kind kind = Kind::Run;
    RunOptions run;                  // Run; Validate and Report read its contentDir too
    std::vector<std::string> files;  // Validate
    ReportOptions report;            // Report
    GenerateOptions generate;        // Generate
    int exitCode = 0;                // Exit: help was shown (0) or the line was refused (2)
};

// Also sets the log level the flags ask for.
Command ParseCommandLine(int argc, char** argv);

}  // namespace app
