// Helpers for the tests of the menus, viewers and exits: the two logs opened as start-up opens
// them, their bytes read back, and a screen full of numbered rows to show what scrolls and stays.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "program/program_state.h"
#include "support/test_program.h"

namespace coursh::testing {

inline void openLogs(TestProgram& test) {
  test.files.openForAppending("USER.DAT", kActivityLogChannel);
  test.files.openForAppending("U-NOTES.DAT", kNotesLogChannel);
}

// The bytes of a log once every channel has been written out.
inline std::string logBytes(TestProgram& test, const std::string& name) {
  test.files.closeAll();
  return test.readFile(name);
}

// Rows 1 to 25 read "row 1" to "row 25".
inline void fillScreen(TestProgram& test) {
  Console& console = test.console;
  for (int row = 1; row <= 25; ++row) {
    console.moveCursor(row, 1);
    console.writeText("row " + std::to_string(row));
  }
}

// Lines joined with CR LF, each line ended.
inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) bytes.append(line).append("\r\n");
  return bytes;
}

}  // namespace coursh::testing
