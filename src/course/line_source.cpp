// The two line sources. Both read with the byte rules of services/files/text_reading.h, so a test
// or a fuzzer that feeds bytes from memory reads what the program reads from the file.
#include "course/line_source.h"

#include <algorithm>
#include <utility>

#include "services/files/text_files.h"
#include "services/files/text_reading.h"

namespace coursh {

ChannelLines::ChannelLines(TextFiles& files, std::string_view name, int channel)
    : files_(files), channel_(channel) {
  files_.openForReading(name, channel_);
}

// A channel that was only read has nothing to write out: closing it cannot lose anything, and
// a failure of the close is no reason to stop.
ChannelLines::~ChannelLines() {
  try {
    files_.closeChannel(channel_);
  } catch (...) {  // NOLINT(bugprone-empty-catch): see above
  }
}

bool ChannelLines::atEnd() { return files_.atEndOfFile(channel_); }
std::string ChannelLines::readLine() { return files_.readLine(channel_); }
std::string ChannelLines::readItem() { return files_.readItem(channel_); }
int ChannelLines::lineNumber() { return files_.lineNumber(channel_); }
int ChannelLines::lastLine() { return files_.lastLine(channel_); }

MemoryLines::MemoryLines(std::string bytes) : bytes_(std::move(bytes)) {}

MemoryLines MemoryLines::ofLines(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return MemoryLines(std::move(bytes));
}

int MemoryLines::peek() {
  if (position_ >= bytes_.size()) return kTextEnd;
  const auto byte = static_cast<unsigned char>(bytes_[position_]);
  if (byte == kTextEndMark) {
    // Nothing after the end mark is ever read.
    position_ = bytes_.size();
    return kTextEnd;
  }
  return byte;
}

std::string_view MemoryLines::plainRun(std::size_t most) {
  if (peek() == kTextEnd) return {};
  return plainTextRun(bytes_.data() + position_, std::min(most, bytes_.size() - position_));
}

bool MemoryLines::atEnd() { return peek() == kTextEnd; }

std::string MemoryLines::readLine() { return text_reading::readLinePiece(*this); }

std::string MemoryLines::readItem() { return text_reading::readItemPiece(*this); }

}  // namespace coursh
