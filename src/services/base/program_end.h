// The two non-local exits of the program: a failure that ends it with the fatal error display,
// and the end itself. Neither derives from std::exception, so no generic handler can swallow them;
// both travel up to the entry point, which writes every channel out on the way.
#pragma once

#include <string>
#include <string_view>

namespace coursh {

// A failure of a service: the message is one of the system's own ("File not found", ...).
struct FatalError {
  std::string message;
  // Set for Ctrl-C in typed-line entry: "*Break*" and the end of a fatal error, no message.
  bool isBreak = false;
};

// The end of the program; `status` is the exit status of a headless run.
struct ProgramEnd {
  int status = 0;
  // Printed on the normal screen once the terminal is restored (the fatal error message).
  std::string lastWords;
};

[[noreturn]] void raiseError(std::string_view message);

// The messages of the fatal error display.
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kOutOfStringSpace = "Out of string space";
inline constexpr std::string_view kBadFileNameOrNumber = "Bad file name or number";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kBadFileMode = "Bad file mode";
inline constexpr std::string_view kFileAlreadyOpen = "File already open";
inline constexpr std::string_view kDeviceIoError = "Device I/O error";
inline constexpr std::string_view kDiskFull = "Disk full";
inline constexpr std::string_view kInputPastEndOfFile = "Input past end of file";
inline constexpr std::string_view kBadFileName = "Bad file name";
inline constexpr std::string_view kTooManyFiles = "Too many files";
inline constexpr std::string_view kPermissionDenied = "Permission denied";
inline constexpr std::string_view kDiskNotReady = "Disk not ready";
inline constexpr std::string_view kDiskMediaError = "Disk-media error";
inline constexpr std::string_view kPathFileAccessError = "Path/File access error";
inline constexpr std::string_view kPathNotFound = "Path not found";
inline constexpr std::string_view kUnprintableError = "Unprintable error";

}  // namespace coursh
