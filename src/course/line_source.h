// Where the readers of course/ read a course file from: a numbered source of lines and
// comma-separated items, with the end-of-file rules of CR LF text. ChannelLines reads a file on
// the content channel of the program's TextFiles; MemoryLines reads bytes held in memory (tests,
// fuzzers, the checker) with the same rules, so both give the same lines and items.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "services/files/text_reading.h"

namespace coursh {

class TextFiles;

class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual bool atEnd() = 0;
  // The next line without its line end. Only when !atEnd(): a reader reports the read past the
  // end itself, as a ReadError at lineNumber().
  virtual std::string readLine() = 0;
  // The next comma-separated item, quoted or plain; only when !atEnd().
  virtual std::string readItem() = 0;
  // The line the next read begins on, from 1: the lines as a line reading cuts them, whether
  // lines or items take their bytes.
  virtual int lineNumber() = 0;
  // The line of the last byte read (0 before any): where a file that ends now ends.
  virtual int lastLine() = 0;
};

// A file of the course on one channel of `files`, opened at construction (raising its message,
// FatalError, when it cannot be opened) and closed when the owner goes, thrown past or not.
class ChannelLines final : public LineSource {
 public:
  ChannelLines(TextFiles& files, std::string_view name, int channel);
  ~ChannelLines() override;
  ChannelLines(const ChannelLines&) = delete;
  ChannelLines& operator=(const ChannelLines&) = delete;

  bool atEnd() override;
  std::string readLine() override;
  std::string readItem() override;
  int lineNumber() override;
  int lastLine() override;

 private:
  TextFiles& files_;
  int channel_;
};

// The bytes of a file held in memory, read as a channel reads them (byte 26 ends the text).
class MemoryLines final : public LineSource {
 public:
  explicit MemoryLines(std::string bytes);
  // Lines joined with CR LF, each line ended.
  static MemoryLines ofLines(std::initializer_list<std::string_view> lines);

  bool atEnd() override;
  std::string readLine() override;
  std::string readItem() override;
  int lineNumber() override { return lines_.lineNumber(); }
  int lastLine() override { return lines_.lastLine(); }

  // For the byte rules of services/files/text_reading.h.
  int peek();
  void take() {
    lines_.count(static_cast<unsigned char>(bytes_[position_]));
    ++position_;
  }
  std::string_view plainRun(std::size_t most);
  void takePlain(std::size_t count) {
    lines_.countPlain(count);
    position_ += count;
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  LineCounter lines_;
};

}  // namespace coursh
