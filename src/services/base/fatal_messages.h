// The messages of the fatal error display and the address the display shows with each
// ("in module COURSH   at address 0001:0060"). A message the table does not hold is shown as
// "Unprintable error", with its address.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace coursh {

struct FatalMessage {
  std::string_view text;
  std::uint16_t address;
};

// clang-format off
inline constexpr std::array kFatalMessages = {
    FatalMessage{"Illegal function call",   0x0010},
    FatalMessage{"Out of memory",           0x0020},
    FatalMessage{"Overflow",                0x0030},
    FatalMessage{"Out of string space",     0x0040},
    FatalMessage{"Bad file name or number", 0x0050},
    FatalMessage{"File not found",          0x0060},
    FatalMessage{"Bad file mode",           0x0070},
    FatalMessage{"File already open",       0x0080},
    FatalMessage{"Device I/O error",        0x0090},
    FatalMessage{"Disk full",               0x00A0},
    FatalMessage{"Input past end of file",  0x00B0},
    FatalMessage{"Bad file name",           0x00C0},
    FatalMessage{"Too many files",          0x00D0},
    FatalMessage{"Permission denied",       0x00E0},
    FatalMessage{"Disk not ready",          0x00F0},
    FatalMessage{"Disk-media error",        0x0100},
    FatalMessage{"Path/File access error",  0x0110},
    FatalMessage{"Path not found",          0x0120},
    FatalMessage{"Unprintable error",       0x0130},
};
// clang-format on

// The message of the table that `text` is, or "Unprintable error" with its address.
constexpr const FatalMessage& fatalMessageFor(std::string_view text) {
  for (const FatalMessage& message : kFatalMessages) {
    if (message.text == text) return message;
  }
  return kFatalMessages.back();
}

// A message of the table by its text, for the names below: a text the table does not hold stops
// the build.
consteval std::string_view fatalText(std::string_view text) {
  for (const FatalMessage& message : kFatalMessages) {
    if (message.text == text) return message.text;
  }
  throw "not a message of the fatal error display";
}

// The messages by name, for the code that raises them.
inline constexpr std::string_view kIllegalFunctionCall = fatalText("Illegal function call");
inline constexpr std::string_view kOutOfMemory = fatalText("Out of memory");
inline constexpr std::string_view kOverflow = fatalText("Overflow");
inline constexpr std::string_view kOutOfStringSpace = fatalText("Out of string space");
inline constexpr std::string_view kBadFileNameOrNumber = fatalText("Bad file name or number");
inline constexpr std::string_view kFileNotFound = fatalText("File not found");
inline constexpr std::string_view kBadFileMode = fatalText("Bad file mode");
inline constexpr std::string_view kFileAlreadyOpen = fatalText("File already open");
inline constexpr std::string_view kDeviceIoError = fatalText("Device I/O error");
inline constexpr std::string_view kDiskFull = fatalText("Disk full");
inline constexpr std::string_view kInputPastEndOfFile = fatalText("Input past end of file");
inline constexpr std::string_view kBadFileName = fatalText("Bad file name");
inline constexpr std::string_view kTooManyFiles = fatalText("Too many files");
inline constexpr std::string_view kPermissionDenied = fatalText("Permission denied");
inline constexpr std::string_view kDiskNotReady = fatalText("Disk not ready");
inline constexpr std::string_view kDiskMediaError = fatalText("Disk-media error");
inline constexpr std::string_view kPathFileAccessError = fatalText("Path/File access error");
inline constexpr std::string_view kPathNotFound = fatalText("Path not found");
inline constexpr std::string_view kUnprintableError = fatalText("Unprintable error");

}  // namespace coursh
