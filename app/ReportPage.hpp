// The balance report's two texts: index.html, one self-contained page (inline SVG charts and a table,
// no script, nothing fetched), and levels.csv, one line per level. ReportFiles.hpp writes them.
#pragma once

#include <string>

#include "app/BalanceReport.hpp"

namespace app {

std::string ReportHtml(const BalanceReport& report);
std::string ReportCsv(const BalanceReport& report);

}  // namespace app
