// The balance report's folder and files. The folder is checked before any run is played, so an empty
// path, or one that cannot be made or written into, is refused at once rather than after every run.
// Each file is written whole to a new temporary beside it and renamed over the old one: a link planted
// in the folder is replaced, never followed, and a kill leaves the old report or the new one.
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "app/BalanceReport.hpp"

namespace app {

// Why the report cannot be written into `dir` (made when missing); nullopt when it can.
std::optional<std::string> CheckReportFolder(const std::string& dir);
// Writes DIR/index.html and DIR/levels.csv; false with `error` set when it cannot.
bool WriteReport(const BalanceReport& report, const std::string& dir, std::string& error);

}  // namespace app
