// Checking one course from where the tool was started: the subject file is found as the program
// finds it, its directory becomes the working directory, and the walk follows from there.
#include "check/checked_course.h"

namespace coursh {

bool CheckedCourse::check(const std::string& subject, std::string& why) {
  // The subject's directory becomes the working directory, and the file is read from there.
  std::string name;
  if (!enterSubjectDirectory(subject, name, why)) return false;
  walk_ = std::make_unique<CourseWalk>(checkProgram_.program(), report_, startDirectory_.saved());
  subjectName_ = walk_->placeIn(name, 1).file;
  if (!checkSubject(*walk_, name, why)) return false;
  startAction_ = checkProgram_.program().state.currentAction;
  walk_->followAll();
  checkAnswerKey(*walk_);
  return true;
}

}  // namespace coursh
