#include "app/ReportFiles.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/ReportPage.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// `text` into `path` through a fresh temporary of a unique name beside it, flushed, then renamed over
// it; the errno of the step that failed, else 0.
int WriteWhole(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp.XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) ::unlink(temp.c_str());
    return ok ? 0 : (err ? err : EIO);
}

}  // namespace

std::optional<std::string> CheckReportFolder(const std::string& dir) {
    if (dir.empty()) return "--out is an empty path; name a directory for the report";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make the folder " + dir + ": " + ec.message();
    // Writing a file is the only sure test: permissions, a read-only mount, a full disk.
    std::string probe = dir + "/.report-check.XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot write into " + dir + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

bool WriteReport(const BalanceReport& report, const std::string& dir, std::string& error) {
    if (const auto problem = CheckReportFolder(dir)) {
        error = *problem;
        return false;
    }
    for (const auto& [name, text] :
         {std::pair{"/index.html", ReportHtml(report)}, std::pair{"/levels.csv", ReportCsv(report)}}) {
        if (const int err = WriteWhole(dir + name, text); err != 0) {
            error = "cannot write " + dir + name + ": " + std::strerror(err);
            return false;
        }
    }
    return true;
}

}  // namespace app
