// The small course of the fault tests: two menus that lead to each other, and the exact lines
// that a start of it writes to the two logs at the fixed clock of the runs.
#pragma once

#include <string>

#include "support/coursh_process.h"

namespace coursh::testing {

inline const std::string kActivityStart =
    "starting      02-01-1994    13:45:00\r\n"
    "menu          main.mnu      \r\n";

inline const std::string kNotesBanner = std::string(80, '>') + "\r\n" +
                                        "NEW START OF APPLICATION - SUBJECT FILE IS subject.dat\r\n"
                                        "starting      02-01-1994    13:45:00\r\n" +
                                        std::string(80, '>') + "\r\n";

// What a run that ends with the main menu's entry still waiting in the trail adds: that entry,
// again with the time of the end, in a final dump.
inline const std::string kMainMenuWaiting =
    "/begin dump/\r\n" + std::string(56, '-') +
    "\r\n02-01-1994    13:45:00      menu          main.mnu      \r\n" + std::string(56, '-') +
    "\r\n02-01-1994    13:45:00      menu          main.mnu      \r\n/end dump/\r\n";

// The message of the fatal error display as it ends a run.
inline std::string fatalLine(const std::string& message) {
  return message + " in module COURSH   at address";
}

// The line on standard error after a fatal error: "coursh: FILE: MESSAGE", or "coursh: MESSAGE"
// for a failure that names no file; true when `err` is that one line.
inline bool isFailureLine(const std::string& err, const std::string& message) {
  const std::string end = message + "\n";
  return err.rfind("coursh: ", 0) == 0 && err.size() >= end.size() &&
         err.compare(err.size() - end.size(), end.size(), end) == 0 &&
         err.find('\n') == err.size() - 1;
}

inline void writeTwoMenuCourse(const CourseDirectory& course) {
  course.write("subject.dat", "start menu main.mnu\r\n");
  course.write("main.mnu", "MAIN MENU\r\n\r\nThe second menu\r\nmenu,second.mnu\r\n");
  course.write("second.mnu", "SECOND MENU\r\n\r\nBack to the main menu\r\nmenu,main.mnu\r\n");
}

}  // namespace coursh::testing
