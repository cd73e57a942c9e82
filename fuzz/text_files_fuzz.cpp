// The text files over any bytes: lines and items read to the end in a bounded number of reads,
// none holding a byte 0 or an end mark, and appending writes over an old end mark or at the end
// without losing a byte of what was there.
#include <algorithm>
#include <string>

#include "fuzz_targets.h"
#include "services/base/program_end.h"
#include "services/files/text_files.h"
#include "support/test_program.h"

namespace coursh::fuzz {
namespace {

constexpr std::string_view kFileName = "input.txt";
constexpr std::size_t kEndMarkScan = 128;
constexpr std::size_t kMaxLineLength = 32767;

enum class Read { Lines, Items };

void readToTheEnd(TextFiles& files, std::size_t size, Read read) {
  files.openForReading(kFileName, 1);
  std::size_t reads = 0;
  while (!files.atEndOfFile(1)) {
    std::string text = read == Read::Lines ? files.readLine(1) : files.readItem(1);
    check(++reads <= size, "every read takes at least one byte");
    check(text.size() <= kMaxLineLength, "no line or item is longer than the limit");
    check(text.find('\0') == std::string::npos, "bytes 0 are dropped");
    check(text.find('\x1a') == std::string::npos, "nothing after an end mark is read");
  }
  try {
    files.readLine(1);
    check(false, "a read at the end fails");
  } catch (const FatalError& error) {
    check(error.message == kInputPastEndOfFile, "a read at the end is past the end of file");
  }
  files.closeChannel(1);
}

// What the file holds after a record of its own bytes is appended: from the first end mark of
// its last 128 bytes on, written over, without one after its end; the record itself holds no
// byte 26, which would read as an end mark.
std::string afterAppending(std::string_view bytes) {
  std::size_t scanFrom = bytes.size() - std::min(bytes.size(), kEndMarkScan);
  std::size_t mark = bytes.find('\x1a', scanFrom);
  std::size_t at = mark == std::string_view::npos ? bytes.size() : mark;
  std::string record;
  for (char c : bytes) {
    if (c != '\x1a') record += c;
  }
  record += "\r\n";
  std::string expected(bytes);
  expected.replace(at, std::min(record.size(), bytes.size() - at), record);
  return expected;
}

}  // namespace

void fuzzTextFiles(std::string_view bytes) {
  testing::TestProgram test;
  test.writeFile(std::string(kFileName), bytes);
  readToTheEnd(test.files, bytes.size(), Read::Lines);
  readToTheEnd(test.files, bytes.size(), Read::Items);

  test.files.openForAppending(kFileName, 2);
  test.files.writeItem(2, bytes, Separator::LineEnd);
  test.files.closeChannel(2);
  check(test.readFile(std::string(kFileName)) == afterAppending(bytes),
        "appending writes over the end mark or at the end and keeps every other byte");
}

}  // namespace coursh::fuzz
