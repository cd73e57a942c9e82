// The extended keys that the key poll passes on, and the scan codes of Alt with a character key.
// Every scan code outside the accepted ranges (Ctrl-Up, Ctrl-Break, the keys of later keyboards)
// is taken from the queue and dropped.
#include "services/console/keys.h"

#include <array>
#include <string_view>

#include "services/base/ascii.h"

namespace coursh {
namespace {

struct ScanRange {
  int first;
  int last;
};

constexpr std::array<ScanRange, 13> kAcceptedScanCodes = {{
    {3, 3},      // Ctrl-2 (the NUL character)
    {15, 15},    // Shift-Tab
    {16, 25},    // Alt with Q to P
    {30, 38},    // Alt with A to L
    {44, 50},    // Alt with Z to M
    {59, 68},    // F1 to F10
    {71, 73},    // Home, Up, PgUp
    {75, 75},    // Left
    {77, 77},    // Right
    {79, 83},    // End, Down, PgDn, Ins, Del
    {84, 113},   // F1 to F10 with Shift, Ctrl or Alt
    {114, 132},  // Ctrl with the cursor keys, Alt with a digit, Ctrl-PgUp
    {133, 140},  // F11, F12 and their Shift, Ctrl and Alt forms
}};

// Alt with a character key reports the scan code of the key, row by row of the keyboard.
struct KeyRow {
  std::string_view keys;
  int firstScanCode;
};
constexpr std::array<KeyRow, 4> kAltRows = {{
    {"QWERTYUIOP", 16},
    {"ASDFGHJKL", 30},
    {"ZXCVBNM", 44},
    {"1234567890-=", 120},
}};

}  // namespace

bool isAcceptedScanCode(int scanCode) {
  for (const ScanRange& range : kAcceptedScanCodes) {
    if (scanCode >= range.first && scanCode <= range.last) return true;
  }
  return false;
}

int altScanCode(char c) {
  for (const KeyRow& row : kAltRows) {
    std::size_t at = row.keys.find(upperLetter(c));
    if (at != std::string_view::npos) return row.firstScanCode + static_cast<int>(at);
  }
  return 0;
}

}  // namespace coursh
