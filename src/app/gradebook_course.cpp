// From the checker's list of reached files to the gradebook's course: the files a learner opens
// (no subject, no jump file), each once however the course spells it, and for each question the
// right letters of its key line. A key line for a file the course does not reach is left to
// --check to report.
#include "app/gradebook_course.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <unordered_set>

#include "check/reached_files.h"
#include "course/answer_key_reader.h"
#include "report/gradebook_builder.h"
#include "services/base/printable_text.h"
#include "services/files/path_lookup.h"

namespace coursh {
namespace {

std::optional<CourseFileKind> kindOf(FileRole role) {
  switch (role) {
    // clang-format off
    case FileRole::Menu: return CourseFileKind::Menu;
    case FileRole::Text: return CourseFileKind::Text;
    case FileRole::Question: return CourseFileKind::Question;
    case FileRole::Sequence: return CourseFileKind::Sequence;
    case FileRole::Music: return CourseFileKind::Music;
    // clang-format on
    case FileRole::Subject:
    case FileRole::Jump:
    case FileRole::Batch:
      break;
  }
  return std::nullopt;
}

// The key's lines, read as a course file's are (CR LF line ends, byte 26 ends the text).
std::optional<AnswerKey> readKeyFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  MemoryLines lines(
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  return readAnswerKey(lines).content;
}

}  // namespace

std::optional<GradebookCourse> gradebookCourse(const std::string& subject, std::ostream& err) {
  std::string why;
  std::optional<ReachedCourse> reached = reachCourse(subject, why);
  if (!reached) {
    err << "coursh: cannot read the subject file '" << printableText(subject)
        << "': " << printableText(why) << "\n";
    return std::nullopt;
  }
  GradebookCourse course;
  course.subject = subject;
  std::unordered_set<std::string> seen;
  for (const auto& [role, name] : reached->files) {
    std::optional<CourseFileKind> kind = kindOf(role);
    if (!kind || !seen.insert(courseKeyOf(name)).second) continue;
    if (*kind == CourseFileKind::Question) course.questions.push_back(course.files.size());
    if (*kind == CourseFileKind::Text) ++course.texts;
    if (*kind == CourseFileKind::Sequence) ++course.lessons;
    course.files.push_back({name, *kind});
  }
  course.rightLetters.resize(course.questions.size());
  if (!reached->answerKey) return course;
  course.keyFile = reached->answerKey->file;
  course.hasKey = true;
  std::filesystem::path keyPath = nativePath(course.keyFile);
  if (keyPath.is_relative()) keyPath = reached->subjectDirectory / keyPath;
  std::optional<AnswerKey> key = readKeyFile(keyPath);
  if (!key) {
    err << "coursh: cannot read the answer key '" << printableText(course.keyFile) << "'\n";
    return std::nullopt;
  }
  for (const AnswerKeyLine& line : key->lines) {
    for (std::size_t q = 0; q < course.questions.size(); ++q) {
      const std::string& question = course.files[course.questions[q]].name;
      if (courseKeyOf(question) == courseKeyOf(line.questionFile))
        course.rightLetters[q] = line.letters;
    }
  }
  return course;
}

}  // namespace coursh
