// coursh --report: each log is found as the program finds its files (exact name first, then in
// any letter case), read in pieces and reported as it is read, so the report of a class holds
// one run at a time. A log that cannot be read is named with the reason and the others follow.
#include "report/activity_report.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "report/log_finder.h"
#include "report/log_report.h"
#include "report/output_buffer.h"
#include "report/report_writer.h"
#include "services/base/printable_text.h"
#include "services/files/path_lookup.h"

namespace coursh {
namespace {

constexpr std::string_view kDefaultLog = "USER.DAT";
constexpr int kLogNotRead = 1;
constexpr int kUnknownFormat = 2;
constexpr std::size_t kReadSize = std::size_t{1} << 18;
constexpr std::string_view kNotRegularFile = "not a regular file";

// The login names of the logs' owners, each looked up once.
class Owners {
 public:
  const std::string& nameOf(uid_t uid) {
    auto known = names_.find(uid);
    if (known != names_.end()) return known->second;
    std::string name = std::to_string(uid);
    std::vector<char> buffer(1024);
    passwd entry{};
    passwd* found = nullptr;
    while (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
      buffer.resize(buffer.size() * 2);
    }
    if (found != nullptr) name = found->pw_name;
    return names_.emplace(uid, std::move(name)).first->second;
  }

 private:
  std::map<uid_t, std::string> names_;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string foundPath(const std::string& name) {
  std::error_code error;
  if (std::filesystem::exists(name, error)) return name;
  PathLookup lookup = lookupPath(name);
  return lookup.found ? lookup.path : name;
}

// What the report of one log needs besides the log.
struct ReportPlace {
  ReportWriter& writer;
  // The report's output, which goes out before a message about a log, so the two keep their order.
  std::ostream& out;
  std::ostream& err;
  Owners owners;
  std::vector<char> buffer;
};

void cannotRead(ReportPlace& place, std::string_view what, const std::string& name,
                std::string_view reason) {
  place.out.flush();
  place.err << "coursh: cannot read " << what << "the log '" << printableText(name)
            << "': " << reason << "\n";
}

void cannotRead(ReportPlace& place, std::string_view what, const std::string& name, int error) {
  cannotRead(place, what, name, std::strerror(error));
}

// A log that is there but is no regular file: a FIFO would hold the read for ever, a device
// such as /dev/zero would never end, and neither is a log anyone wrote.
bool isThereButNoFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// Reports one log; false when it could not be read, or not to its end. The report so far goes
// out after each log, so a log that goes wrong never keeps the ones before it from the reader.
bool reportLog(const std::string& name, ReportPlace& place) {
  const std::string path = foundPath(name);
  // O_NONBLOCK: the open of a FIFO with no writer returns at once, to be refused below.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
    const int error = errno;
    if (isThereButNoFile(path)) {
      cannotRead(place, "", name, kNotRegularFile);
    } else {
      cannotRead(place, "", name, error);
    }
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    cannotRead(place, "", name, EISDIR);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    cannotRead(place, "", name, kNotRegularFile);
    return false;
  }
  LogReport report(place.writer, {path, place.owners.nameOf(info.st_uid), LogKind::Activity});
  std::vector<char>& buffer = place.buffer;
  for (;;) {
    ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      report.finish();
      cannotRead(place, "all of ", name, error);
      return false;
    }
    if (got == 0) break;
    report.feed({buffer.data(), static_cast<std::size_t>(got)});
  }
  report.finish();
  place.out.flush();
  return true;
}

// Reports a log, or every log under a directory; false when one could not be read.
bool reportLogsNamed(const std::string& name, ReportPlace& place) {
  std::error_code error;
  if (!std::filesystem::is_directory(name, error)) return reportLog(name, place);
  FoundLogs found = logsUnder(name);
  if (found.logs.empty() && found.unreadable.empty()) {
    place.out.flush();
    place.err << "coursh: no logs under the directory '" << printableText(name) << "'\n";
  }
  bool all = true;
  for (const std::string& log : found.logs) all = reportLog(log, place) && all;
  for (const auto& [directory, why] : found.unreadable) {
    place.out.flush();
    place.err << "coursh: cannot read the directory '" << printableText(directory) << "': " << why
              << "\n";
    all = false;
  }
  return all;
}

}  // namespace

int readLogs(const std::vector<std::string>& logs, ReportWriter& writer, std::ostream& out,
             std::ostream& err) {
  // The logs are not copied: a class may have thousands.
  const std::vector<std::string> defaultLog{std::string(kDefaultLog)};
  const std::vector<std::string>& names = logs.empty() ? defaultLog : logs;
  ReportPlace place{writer, out, err, {}, std::vector<char>(kReadSize)};
  int status = 0;
  for (const std::string& name : names) {
    if (!reportLogsNamed(name, place)) status = kLogNotRead;
  }
  return status;
}

int runActivityReport(const std::vector<std::string>& logs, std::string_view formatName,
                      std::ostream& out, std::ostream& err) {
  std::optional<ReportFormat> format = reportFormatNamed(formatName);
  if (!format) {
    err << "coursh: unknown report format '" << printableText(formatName)
        << "' (text, csv, json or html)\n";
    return kUnknownFormat;
  }
  OutputBuffer gathered(out);
  std::ostream report(&gathered);
  std::unique_ptr<ReportWriter> writer = makeReportWriter(*format, report);
  const int status = readLogs(logs, *writer, report, err);
  writer->endReport();
  if (!report.flush() || !out) {
    err << "coursh: cannot write the report\n";
    return kLogNotRead;
  }
  return status;
}

}  // namespace coursh
