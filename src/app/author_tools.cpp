// The tools program reads the same options as coursh and answers --check and --report; every other
// run is coursh's own.
#include "app/author_tools.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/gradebook_course.h"
#include "book/course_book.h"
#include "check/course_check.h"
#include "report/activity_report.h"
#include "report/class_roster.h"
#include "report/gradebook_report.h"
#include "services/base/printable_text.h"
#include "services/base/program_end.h"

namespace coursh {

namespace {

// The learners of --roster GROUP and of the class directories named; nothing, with the message,
// when the group is unknown.
std::optional<std::vector<std::string>> classRoster(const std::string& group,
                                                    const std::vector<std::string>& logs) {
  std::vector<std::string> roster;
  if (!group.empty()) {
    std::optional<std::vector<std::string>> members = groupMembers(group);
    if (!members) {
      std::cerr << "coursh: no group '" << printableText(group) << "' for '--roster'\n";
      return std::nullopt;
    }
    roster = std::move(*members);
  }
  for (const std::string& named : logs) {
    std::error_code error;
    if (!std::filesystem::is_directory(named, error)) continue;
    for (std::string& folder : foldersWithoutLogs(named)) roster.push_back(std::move(folder));
  }
  return roster;
}

int runTools(int argc, char** argv) {
  CommandLine options = parseCommandLine({argv + 1, argv + argc});
  if (!options.error.empty()) {
    std::cerr << usageErrorText(options.error);
    return 2;
  }
  if (options.check) return runCourseCheck(options.words, std::cout, std::cerr);
  if (!options.bookSubject.empty()) {
    return runCourseBook(options.bookSubject, options.outputDirectory, std::cout, std::cerr);
  }
  if (options.report) {
    // coursh ignores SIGPIPE before it starts this program; a report read through `| head` ends
    // as every filter does when its reader has gone, quietly.
    std::signal(SIGPIPE, SIG_DFL);
    std::vector<std::string> logs = std::move(options.words);
    if (!options.reportLog.empty()) logs.insert(logs.begin(), options.reportLog);
    if (!options.course.empty()) {
      std::optional<GradebookCourse> course = gradebookCourse(options.course, std::cerr);
      if (!course) return 2;
      std::optional<std::vector<std::string>> roster = classRoster(options.roster, logs);
      if (!roster) return 2;
      return runGradebook(logs, std::move(*course), *roster, options.format, options.table,
                          std::cout, std::cerr);
    }
    return runActivityReport(logs, options.format, std::cout, std::cerr);
  }
  std::cerr
      << "coursh-tools: give --check, --report or --book; coursh starts this program for them\n";
  return 2;
}

}  // namespace

// A failure of the library (memory running short, a thread refused), or a fatal error of the
// program's own code that a tool did not turn into a finding, ends with its message and status 1,
// never an abort.
int runAuthorTools(int argc, char** argv) {
  try {
    return runTools(argc, argv);
  } catch (const std::exception& failure) {
    std::cerr << "coursh: " << messageOfFailure(failure, failure.what()) << "\n";
  } catch (const FatalError& failure) {
    std::cerr << "coursh: " << failureLine(failure) << "\n";
  }
  return 1;
}

}  // namespace coursh
