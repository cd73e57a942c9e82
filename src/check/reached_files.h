// The files a course reaches, as the checker's walk finds them: from the start Action and the
// function keys, through every menu, sequence and jump file, each file once. The gradebook counts
// a course's texts, lessons and questions from this list, so it and --check never disagree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/course_walk.h"
#include "course/answer_key_reader.h"

namespace coursh {

struct ReachedCourse {
  // Each file read, with its role, named as the course's Actions name it.
  std::vector<std::pair<FileRole, std::string>> files;
  // The answer key the subject names, and the directory the subject is in.
  std::optional<AnswerKeyName> answerKey;
  std::filesystem::path subjectDirectory;
  // The directory the course's names are taken from (the subject's "directory" setting).
  std::filesystem::path courseDirectory;
};

// Walks the course of `subject` without reporting; nothing, with `why`, when the subject file
// cannot be read.
std::optional<ReachedCourse> reachCourse(const std::string& subject, std::string& why);

}  // namespace coursh
