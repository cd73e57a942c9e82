// Keys as the console delivers them: one byte for a character key, or byte 0 followed by the scan
// code of an extended key. Only the scan codes listed in kAcceptedScanCodes reach a screen.
#pragma once

#include <string>
#include <string_view>

namespace coursh {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;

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

// The two-byte key of an extended scan code.
inline std::string extendedKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}
inline bool isExtendedKey(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }
// The scan code of an extended key, the byte of a character key, 0 for no key.
inline int keyCodeOf(std::string_view key) {
  if (key.empty()) return 0;
  return static_cast<unsigned char>(key.back());
}

// True for a scan code that the console passes on; every other extended key is dropped.
bool isAcceptedScanCode(int scanCode);

}  // namespace coursh
