// The course checker over a course one of whose files holds the fuzzer's bytes: it reports and
// goes on, and no control byte of any file reaches its output raw.
#include <array>
#include <sstream>
#include <string>

#include "check/course_check.h"
#include "fuzz_program.h"
#include "fuzz_targets.h"

namespace coursh::fuzz {
namespace {

// A course in which every kind of file is reached from the subject file.
constexpr std::array<FileBytes, 8> kCourse = {{
    {"subject.dat",
     "start menu main.mnu\r\nf1file text a.txt a.jmp\r\nf2file sequence s.seq\r\n"
     "f3file qamc q.qam q.jmp\r\nf4file music t.mus\r\ncolor.menu.f 15\r\n"},
    {"main.mnu",
     "MAIN\r\n\r\nA text\r\ntext,a.txt,a.jmp\r\nA question\r\nqamc,q.qam,q.jmp\r\n"
     "A sequence\r\nsequence,s.seq\r\nMusic\r\nmusic,t.mus\r\n"},
    {"a.txt", "/c3/ A text\r\n/page\r\nThe second page\r\n"},
    {"a.jmp", "The main menu\r\nmenu,main.mnu\r\n"},
    {"q.qam", "Why?\r\nA  Because\r\n/answer\r\nRight\r\n/more\r\ntext,a.txt,a.jmp\r\n/answer\r\n"},
    {"q.jmp", "The text\r\ntext,a.txt,a.jmp\r\n"},
    {"s.seq", "text,a.txt,x\r\nmenu,main.mnu\r\n"},
    {"t.mus", "T120 L4 C D E\r\n"},
}};

void checkPrintable(const std::string& output) {
  for (char c : output) {
    unsigned char byte = static_cast<unsigned char>(c);
    check((byte >= 32 && byte != 127) || c == '\n', "no control byte in the checker's output");
  }
}

}  // namespace

// The first byte picks the file that the rest of the bytes replace.
void fuzzCheck(std::string_view bytes) {
  if (bytes.empty()) return;
  std::array<FileBytes, kCourse.size()> course = kCourse;
  course[static_cast<unsigned char>(bytes[0]) % course.size()].bytes = bytes.substr(1);
  runInDirectory(course, [](const std::filesystem::path&) {
    const std::vector<std::string> subjects = {"subject.dat"};
    std::ostringstream out;
    std::ostringstream err;
    int status = runCourseCheck(subjects, out, err);
    check(status >= 0 && status <= 2, "the checker's status is 0, 1 or 2");
    checkPrintable(out.str());
    checkPrintable(err.str());
  });
}

}  // namespace coursh::fuzz
