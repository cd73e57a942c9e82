// Keys as the console delivers them: a character key with its byte, or an extended key with the
// scan code of the console's keyboard. Only the scan codes listed in kAcceptedScanCodes reach a
// screen.
#pragma once

#include <array>

namespace coursh {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;

inline constexpr int kScanCtrl2 = 3;  // Ctrl-2 or Ctrl-@, the NUL character
inline constexpr int kScanShiftTab = 15;
inline constexpr int kScanF1 = 59;
inline constexpr int kScanF2 = 60;
inline constexpr int kScanF3 = 61;
inline constexpr int kScanF4 = 62;
inline constexpr int kScanF8 = 66;
inline constexpr int kScanF9 = 67;
inline constexpr int kScanF10 = 68;
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPgUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPgDn = 81;
inline constexpr int kScanIns = 82;
inline constexpr int kScanDel = 83;
inline constexpr int kScanCtrlLeft = 115;
inline constexpr int kScanCtrlRight = 116;
inline constexpr int kScanCtrlEnd = 117;
inline constexpr int kScanCtrlPgDn = 118;
inline constexpr int kScanCtrlHome = 119;
inline constexpr int kScanCtrlPgUp = 132;

// The scan codes of a key plain, with Shift, with Ctrl and with Alt.
struct KeyForms {
  int plain;
  int shift;
  int ctrl;
  int alt;
};

// F1 to F12.
inline constexpr std::array<KeyForms, 12> kFunctionKeyForms = {{
    {59, 84, 94, 104},
    {60, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {63, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {68, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
}};

// One key. A character key's code is its byte, 0 to 255 (Ctrl with a letter is 1 to 26); an
// extended key's code is its scan code (F1 is 59). Made by default it is the character 0, as
// lastKey stands before the first key is read.
struct Key {
  bool extended = false;
  int code = 0;
  bool operator==(const Key&) const = default;
};

constexpr Key characterKey(char byte) { return {false, static_cast<unsigned char>(byte)}; }
constexpr Key extendedKey(int scanCode) { return {true, scanCode}; }
// The byte a character key types.
constexpr char characterOf(Key key) { return static_cast<char>(key.code); }

inline constexpr Key kEnterKey = {false, kKeyEnter};
inline constexpr Key kEscKey = {false, kKeyEsc};
inline constexpr Key kTabKey = {false, kKeyTab};
inline constexpr Key kBackspaceKey = {false, kKeyBackspace};

// The entry that a character key names on a screen of `entries` lettered entries: A or a is 1,
// B or b is 2, and so on; any other code is the entry number itself.
inline int entryOfKey(int code, int entries) {
  if (code >= 'A' && code < 'A' + entries) return code - 'A' + 1;
  if (code >= 'a' && code < 'a' + entries) return code - 'a' + 1;
  return code;
}

// The letter beside entry `entry` (from 1) of such a screen: A, B, ...
inline char entryLetter(int entry) { return static_cast<char>('A' + entry - 1); }

// True for a scan code that the console passes on; every other extended key is dropped.
bool isAcceptedScanCode(int scanCode);

// The scan code of Alt with a letter (either case), a digit, "-" or "="; 0 for any other byte.
int altScanCode(char c);

}  // namespace coursh
