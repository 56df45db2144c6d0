/*
 * Makes the report's folder, proves that a file can be created in it, and writes the page and the
 * table there. Both entry points make the folder first, so WriteReport also works if it has
 * vanished since the check.
 */
#include "app/ReportFiles.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/ReportPage.hpp"
#include "platform/files/FileWrite.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// Makes `dir` when missing; why it cannot be, else nullopt.
std::optional<std::string> MakeFolder(const std::string& dir) {
    if (dir.empty()) return "--out is an empty path; name a directory for the report";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make the folder " + dir + ": " + ec.message();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckReportFolder(const std::string& dir) {
    if (auto problem = MakeFolder(dir)) return problem;
    // Writing a file is the only sure test: permissions, a read-only mount, a full disk.
    std::string probe = dir + "/.report-check.XXXXXX";
    // mkstemp fills in the X's in place with an unused name, so probe then holds the path to
    // unlink and no existing file is opened.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot write into " + dir + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

bool WriteReport(const BalanceReport& report, const std::string& dir, std::string& error) {
    if (const auto problem = MakeFolder(dir)) {
        error = *problem;
        return false;
    }
    // Both texts are built before the first write. The files are replaced one by one: if the
    // second fails, the new index.html stays beside the old levels.csv.
    for (const auto& [name, text] :
         {std::pair{"/index.html", ReportHtml(report)}, std::pair{"/levels.csv", ReportCsv(report)}}) {
        if (const auto w = platform::files::WriteFileAtomically(dir + name, text); !w.ok()) {
            error = "cannot write " + dir + name + ": " + std::strerror(w.error);
            return false;
        }
    }
    return true;
}

}  // namespace app
