// The course the checker's fuzz targets start from: every kind of file reached from the subject
// file. An input's first byte picks the file that the rest of its bytes replace.
#pragma once

#include <array>
#include <string_view>

#include "fuzz_program.h"

namespace coursh::fuzz {

// A course in which every kind of file is reached from the subject file.
inline constexpr std::array<FileBytes, 8> kCourse = {{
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

using FuzzCourse = std::array<FileBytes, kCourse.size()>;

// The course with one file replaced by the input's bytes after the first; an empty input leaves
// it whole.
inline FuzzCourse courseWithFile(std::string_view bytes) {
  FuzzCourse course = kCourse;
  if (bytes.empty()) return course;
  course[static_cast<unsigned char>(bytes[0]) % course.size()].bytes = bytes.substr(1);
  return course;
}

}  // namespace coursh::fuzz
