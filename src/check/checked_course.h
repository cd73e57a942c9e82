// A course read and checked as --check checks it, kept for the tools that go on to show it (the
// course book): the walk with what it reached, the report, and the checked Program's state (the
// colours, the bindings). The directory it was started in is restored when it goes.
#pragma once

#include <memory>
#include <string>

#include "check/check_program.h"
#include "check/check_report.h"
#include "check/course_walk.h"
#include "check/subject_directory.h"

namespace coursh {

class CheckedCourse {
 public:
  CheckedCourse() = default;
  CheckedCourse(const CheckedCourse&) = delete;
  CheckedCourse& operator=(const CheckedCourse&) = delete;

  // Works in the subject's directory, as a run of the program would, checks the subject file and
  // follows the whole course. False, with `why`, when the subject file cannot be read.
  bool check(const std::string& subject, std::string& why);

  CourseWalk& walk() { return *walk_; }
  const CheckReport& report() const { return report_; }
  // The subject file as the diagnostics name it, and the start Action it gives.
  const std::string& subjectName() const { return subjectName_; }
  const Action& startAction() const { return startAction_; }

 private:
  // First, so that the directory is given back after everything else has gone.
  DirectoryGuard startDirectory_;
  CheckProgram checkProgram_;
  CheckReport report_;
  std::unique_ptr<CourseWalk> walk_;
  std::string subjectName_;
  Action startAction_;
};

}  // namespace coursh
