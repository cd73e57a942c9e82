// The text files over any bytes: lines and items read to the end in a bounded number of reads,
// none holding a byte 0 or an end mark, and appending takes away the end marks the file ends with,
// ends a torn last line, and keeps every other byte that was there.
#include <string>

#include "course/line_source.h"
#include "fuzz_targets.h"
#include "services/base/program_end.h"
#include "services/files/text_files.h"
#include "support/test_program.h"

namespace coursh::fuzz {
namespace {

constexpr std::string_view kFileName = "input.txt";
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

// What the file holds after a record of its own bytes is appended: the file without the end
// marks it ended with, the line end it lacks if it then ends inside a line, then the record,
// which holds no byte 26 (it would read as an end mark).
std::string afterAppending(std::string_view bytes) {
  std::string expected(bytes);
  while (!expected.empty() && expected.back() == '\x1a') expected.pop_back();
  if (!expected.empty() && expected.back() == '\r') expected += '\n';
  if (!expected.empty() && expected.back() != '\n') expected += "\r\n";
  for (char c : bytes) {
    if (c != '\x1a') expected += c;
  }
  return expected + "\r\n";
}

// A file read on a channel and the same bytes read from memory give the same lines and items at
// the same line numbers, for a mix of line and item reads that the bytes themselves choose.
void readBothWays(TextFiles& files, std::string_view bytes) {
  ChannelLines channel(files, kFileName, 1);
  MemoryLines memory{std::string(bytes)};
  std::size_t reads = 0;
  while (!channel.atEnd()) {
    check(!memory.atEnd(), "both end together");
    const bool item = static_cast<unsigned char>(bytes[reads % bytes.size()]) % 3 == 0;
    const std::string fromChannel = item ? channel.readItem() : channel.readLine();
    const std::string fromMemory = item ? memory.readItem() : memory.readLine();
    check(fromChannel == fromMemory, "a channel and memory read the same text");
    check(channel.lineNumber() == memory.lineNumber() && channel.lastLine() == memory.lastLine(),
          "a channel and memory number the lines alike");
    check(memory.lastLine() <= memory.lineNumber() && memory.lineNumber() - memory.lastLine() <= 1,
          "the last line read is the next or the one before");
    check(++reads <= bytes.size(), "every read takes at least one byte");
  }
  check(memory.atEnd(), "both end together");
  files.openForReading(kFileName, 2);
  check(files.readRest(2) == bytes.substr(0, bytes.find('\x1a')),
        "the rest of a file is its bytes up to the end mark");
  files.closeChannel(2);
}

}  // namespace

void fuzzTextFiles(std::string_view bytes) {
  testing::TestProgram test;
  test.writeFile(std::string(kFileName), bytes);
  readToTheEnd(test.files, bytes.size(), Read::Lines);
  readToTheEnd(test.files, bytes.size(), Read::Items);
  readBothWays(test.files, bytes);

  test.files.openForAppending(kFileName, 2);
  test.files.writeItem(2, bytes, Separator::LineEnd);
  test.files.closeChannel(2);
  check(test.readFile(std::string(kFileName)) == afterAppending(bytes),
        "appending takes the end marks at the end away and keeps every other byte");
}

}  // namespace coursh::fuzz
