// The balance report as files: DIR/index.html, one self-contained page (inline SVG charts and a table,
// no script, nothing fetched), and DIR/levels.csv, one line per level.
#pragma once

#include <string>

#include "app/BalanceReport.hpp"

namespace app {

std::string ReportHtml(const BalanceReport& report);
std::string ReportCsv(const BalanceReport& report);
// Creates `dir` when missing and writes both files; false with `error` set when it cannot.
bool WriteReport(const BalanceReport& report, const std::string& dir, std::string& error);

}  // namespace app
