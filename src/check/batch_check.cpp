// A batch Action's script, as the command interpreter will take it: the first word of the
// command, when it is a path, must name an executable file; a script's lines must end in LF
// alone (a CR after "#!/bin/sh" makes the system refuse it), and the interpreter its first line
// names must be installed. A word without a "/" is a command from the PATH, unless the course
// holds a file of that name, which then never runs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "check/course_walk.h"

namespace coursh {
namespace {

// The first line of a script is read this far for its "#!" line.
constexpr std::size_t kFirstLineLimit = 4096;
// A script is read this far for CR LF line ends.
constexpr std::size_t kScriptLimit = 1 << 20;

std::string firstWordOf(const std::string& command) {
  const std::size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  const std::size_t end = command.find_first_of(" \t\r\n", start);
  return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The script's own lines, once for each script.
void checkScript(CourseWalk& walk, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kScriptLimit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  const SourcePlace first = walk.placeIn(path, 1);
  if (const std::size_t crlf = bytes.find("\r\n"); crlf != std::string::npos) {
    const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(crlf), '\n');
    walk.report.error({first.file, static_cast<int>(line)},
                      "the batch file has CR LF line ends, which the shell does not take: keep LF "
                      "line ends in it");
  }
  if (!bytes.starts_with("#!")) return;
  const std::string firstLine = bytes.substr(0, std::min(bytes.find('\n'), kFirstLineLimit));
  const std::size_t start = firstLine.find_first_not_of(" \t", 2);
  if (start == std::string::npos) return;
  const std::size_t end = firstLine.find_first_of(" \t\r", start);
  const std::string interpreter =
      firstLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (isExecutableFile(interpreter)) return;
  walk.report.error(first, "the interpreter " + quotedName(interpreter) +
                               " that the first line names is not installed");
}

}  // namespace

void checkBatchFile(CourseWalk& walk, const std::string& command, const SourcePlace& from) {
  const std::string word = firstWordOf(command);
  if (word.empty()) return;
  if (word.find('/') == std::string::npos) {
    struct stat info {};
    if (::stat(word.c_str(), &info) != 0) return;
    walk.report.warning(from, "the command " + quotedName(word) +
                                  " is looked for on the PATH, not in the course: write " +
                                  quotedName("./" + word) + " to run the course's file");
    return;
  }
  struct stat info {};
  if (::stat(word.c_str(), &info) != 0) {
    walk.report.error(from, "batch file " + quotedName(word) + " cannot be found");
    return;
  }
  if (!isExecutableFile(word)) {
    walk.report.error(from, "batch file " + quotedName(word) +
                                " is not executable: make it so with " +
                                quotedName("chmod +x " + word));
    return;
  }
  if (walk.firstVisit(FileRole::Batch, word)) checkScript(walk, word);
}

}  // namespace coursh
