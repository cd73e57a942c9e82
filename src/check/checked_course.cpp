// Checking one course from where the tool was started: the subject file is found as the program
// finds it, its directory becomes the working directory, and the walk follows from there.
#include "check/checked_course.h"

#include "services/files/path_lookup.h"

namespace coursh {

CheckedCourse::CheckedCourse() : startDirectory_(std::filesystem::current_path()) {}

CheckedCourse::~CheckedCourse() {
  std::error_code ignored;
  std::filesystem::current_path(startDirectory_, ignored);
}

bool CheckedCourse::check(const std::string& subject, std::string& why) {
  // The subject's directory becomes the working directory, and the file is read from there.
  PathLookup lookup = lookupPath(subject);
  std::filesystem::path path = lookup.found ? lookup.path : nativePath(subject);
  std::string name = path.filename().string();
  if (path.has_parent_path()) {
    std::error_code error;
    std::filesystem::current_path(path.parent_path(), error);
    if (error) {
      why = "Path not found";
      return false;
    }
  }
  walk_ = std::make_unique<CourseWalk>(checkProgram_.program(), report_, startDirectory_);
  subjectName_ = walk_->placeIn(name, 1).file;
  if (!checkSubject(*walk_, name, why)) return false;
  startAction_ = checkProgram_.program().state.currentAction;
  walk_->followAll();
  checkAnswerKey(*walk_);
  return true;
}

}  // namespace coursh
