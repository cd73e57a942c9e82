// The about screen of "?" on a menu: a block naming the program, its version and release date,
// the two log files in use and the secure mode between the blocks, and a contact block that sends
// the reader to the manual page and the README (the checkout's or the installed one). Drawn in the
// colours in force, it waits for any key; the line end after its last line scrolls up a row.
#include "navigation/about_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "program/program_state.h"
#include "services/console/screen.h"
#include "services/system/program_place.h"

namespace coursh {
namespace {

constexpr int kFirstBlockRow = 5;
// Drawn one row lower than they are seen: the scroll at the end moves them to rows 11 to 13.
constexpr int kLogsRow = 12;
constexpr int kSecondBlockRow = 21;
constexpr auto kScreenWidth = static_cast<std::size_t>(kScreenColumns);
constexpr std::size_t kLeftColumnWidth = 24;
constexpr std::size_t kContactWidth = 64;
// A path longer than this is cut from the left behind "...".
constexpr std::size_t kPathWidth = 78;
constexpr std::string_view kCutMark = "...";

constexpr std::array<std::string_view, 5> kProgramBlock = {
    "coursh",
    "a courseware shell for the text terminal",
    "version " COURSH_VERSION,
    "released 23 December 2026",
    "press any key to return to the menu",
};

constexpr std::string_view kCheckoutContactHeading =
    "Help and contact: man coursh, and README.md of the coursh project";
constexpr std::string_view kInstalledContactHeading =
    "Help and contact: man coursh, and README.md in share/doc/coursh";

struct ContactRow {
  std::string_view topic;
  std::string_view where;
};

constexpr std::array<ContactRow, 3> kContactRows = {{
    {"Writing a subject", "README.md, \"The author's guide\""},
    {"Reading the logs", "README.md, \"Where the logs go\""},
    {"Reporting a fault", "README.md, \"Reporting a fault\""},
}};

std::string centred(std::string_view text) {
  const std::size_t indent = text.size() < kScreenWidth ? (kScreenWidth - text.size()) / 2 : 0;
  return std::string(indent, ' ') + std::string(text);
}

// The contact block stands as one column pair near the middle of the screen.
std::string contactLine(std::string_view left, std::string_view right) {
  std::string line(left);
  if (line.size() < kLeftColumnWidth) line.resize(kLeftColumnWidth, ' ');
  line += right;
  const std::size_t indent = (kScreenWidth - kContactWidth) / 2;
  return std::string(indent, ' ') + line;
}

// The tail of the path that fits, so the file's own name is always seen.
std::string fitted(std::string_view path) {
  if (path.size() <= kPathWidth) return std::string(path);
  return std::string(kCutMark) +
         std::string(path.substr(path.size() - (kPathWidth - kCutMark.size())));
}

// A row for each log that is on, then "secure" when the mode is on; rows left out stay blank.
void writeLogRows(Program& program) {
  const ProgramState& state = program.state;
  Console& console = program.console;
  int row = kLogsRow;
  for (const std::string* path : {&state.activityLogPath, &state.notesLogPath}) {
    console.moveCursor(row++, 1);
    if (!path->empty()) console.writeText(centred(fitted(*path)));
  }
  console.moveCursor(row, 1);
  if (state.options.secure) console.writeText(centred("secure"));
}

}  // namespace

void showAboutScreen(Program& program) {
  Console& console = program.console;
  console.clearScreen();
  console.moveCursor(kFirstBlockRow, 1);
  for (std::string_view line : kProgramBlock) console.writeLine(centred(line));
  writeLogRows(program);
  console.moveCursor(kSecondBlockRow, 1);
  console.writeLine(centred(runsFromBuild() ? kCheckoutContactHeading : kInstalledContactHeading));
  for (const ContactRow& row : kContactRows) console.writeLine(contactLine(row.topic, row.where));
  program.console.waitKey();
}

}  // namespace coursh
