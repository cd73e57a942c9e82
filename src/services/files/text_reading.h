// The reading rules of CR LF text, shared by the file channels and the text held in memory: a
// line ends at CR [LF] (a LF alone does not end it, nor a CR right after such a LF), bytes 0 are
// dropped, and no line or item goes on past 32767 bytes. An Input gives peek() (a byte, or
// kTextEnd at the end or at a byte 26) and take(), and plainRun(most) (the plain text bytes that
// come next, as many as it holds at hand up to `most`) and takePlain(count).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace coursh {

inline constexpr int kTextEnd = -1;
inline constexpr unsigned char kTextEndMark = 26;
// Longer lines and items go on in the next read.
inline constexpr std::size_t kMaxLineLength = 32767;

// The lines of a text as its line reading cuts them, counted over every byte taken, whoever
// takes it (a line read or an item read): a CR ends a line unless the byte before it in the line
// (bytes 0 aside) is a LF, and a LF right after that CR belongs to the line end. So an item that
// takes a line end, even inside its quotes, moves on the line number as a line read would.
class LineCounter {
 public:
  void count(int byte) {
    if (afterLineEnd_ && byte == '\n') {
      afterLineEnd_ = false;
      return;
    }
    afterLineEnd_ = false;
    if (byte == '\r' && !afterLineFeed_) {
      ++ended_;
      afterLineEnd_ = true;
      inLine_ = false;
      return;
    }
    inLine_ = true;
    if (byte != 0) afterLineFeed_ = byte == '\n';
  }
  // Counts `count` bytes taken together, none of them a CR, a LF or a 0 (isPlainTextByte): each
  // counts as any such byte does, so only the first and the last matter.
  void countPlain(std::size_t count) {
    if (count == 0) return;
    afterLineEnd_ = false;
    inLine_ = true;
    afterLineFeed_ = false;
  }
  // The line the next byte belongs to, from 1.
  int lineNumber() const { return ended_ + 1; }
  // The line of the last byte taken (0 before any).
  int lastLine() const { return inLine_ ? ended_ + 1 : ended_; }

 private:
  int ended_ = 0;
  bool inLine_ = false;
  bool afterLineFeed_ = false;
  bool afterLineEnd_ = false;
};

// A byte that a line read simply keeps: no line end, no byte 0, no end mark.
constexpr bool isPlainTextByte(unsigned char byte) {
  return byte != '\r' && byte != '\n' && byte != 0 && byte != kTextEndMark;
}

// The plain text bytes at the start of the `size` bytes at `bytes`: what an input's plainRun
// gives of what it holds at hand.
inline std::string_view plainTextRun(const char* bytes, std::size_t size) {
  std::size_t count = 0;
  while (count < size && isPlainTextByte(static_cast<unsigned char>(bytes[count]))) ++count;
  return {bytes, count};
}

namespace text_reading {

// One line or item being read. Every byte taken counts toward the longest text, the dropped
// ones too (bytes 0, the LF bytes of an item, the blanks around it), so that no read goes on past
// kMaxLineLength bytes, whatever the file holds: a file of nothing but zeros ends each read there.
template <typename Input>
class PieceReader {
 public:
  explicit PieceReader(Input& input) : input_(input) {}
  bool full() const { return taken_ >= kMaxLineLength; }
  int peek() { return input_.peek(); }
  void take() {
    input_.take();
    ++taken_;
  }
  // Takes the blanks that come next, as far as the longest text allows.
  void skipBlanks() {
    while (!full() && peek() == ' ') take();
  }
  // Takes the LF of a CR LF line end.
  void takeLineFeed() {
    if (peek() == '\n') take();
  }
  // The plain text bytes that come next and that the input holds at hand (at least one where the
  // next byte is one), as far as the longest text allows; takePlain takes them.
  std::string_view plainRun() { return input_.plainRun(kMaxLineLength - taken_); }
  void takePlain(std::size_t count) {
    input_.takePlain(count);
    taken_ += count;
  }

 private:
  Input& input_;
  std::size_t taken_ = 0;
};

// Takes bytes up to the end of the line; a LF alone does not end it, nor does a CR directly after
// such a LF.
template <typename Input>
std::string readLinePiece(Input& input) {
  PieceReader<Input> reader(input);
  std::string line;
  bool afterLineFeed = false;
  while (!reader.full()) {
    // Runs of plain bytes in one step; the bytes with a rule of their own one at a time.
    std::string_view run = reader.plainRun();
    if (!run.empty()) {
      line += run;
      reader.takePlain(run.size());
      afterLineFeed = false;
      continue;
    }
    int byte = reader.peek();
    if (byte == kTextEnd) return line;
    reader.take();
    if (byte == '\r' && !afterLineFeed) {
      reader.takeLineFeed();
      return line;
    }
    if (byte == 0) continue;
    afterLineFeed = byte == '\n';
    line += static_cast<char>(byte);
  }
  // Cut at the longest text; a line end right there belongs to this piece.
  if (reader.peek() == '\r' && !afterLineFeed) {
    reader.take();
    reader.takeLineFeed();
  }
  return line;
}

// quoted item -> '"' bytes '"' blanks [ "," | CR [LF] ]
template <typename Input>
std::string quotedItem(PieceReader<Input>& reader) {
  std::string item;
  for (;;) {
    // Cut at the longest text; the rest is read as the next item.
    if (reader.full()) return item;
    int byte = reader.peek();
    if (byte == kTextEnd) return item;
    reader.take();
    if (byte == '"') break;
    if (byte != 0) item += static_cast<char>(byte);
  }
  reader.skipBlanks();
  int next = reader.peek();
  if (next == ',') {
    reader.take();
  } else if (next == '\r') {
    reader.take();
    reader.takeLineFeed();
  }
  return item;
}

// plain item -> bytes up to "," or CR [LF]; LF bytes, and a CR right after them, are ignored
template <typename Input>
std::string plainItem(PieceReader<Input>& reader) {
  std::string item;
  bool afterLineFeed = false;
  while (!reader.full()) {
    int byte = reader.peek();
    if (byte == kTextEnd) break;
    reader.take();
    if (byte == ',') break;
    if (byte == '\r' && !afterLineFeed) {
      reader.takeLineFeed();
      break;
    }
    // A dropped byte 0 is as if it were not there: a LF, a 0 and a CR are a LF CR pair.
    if (byte == 0) continue;
    afterLineFeed = byte == '\n';
    if (byte == '\n' || byte == '\r') continue;
    item += static_cast<char>(byte);
  }
  std::size_t first = item.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  std::size_t last = item.find_last_not_of(' ');
  return item.substr(first, last + 1 - first);
}

// The next comma-separated item, quoted or plain.
template <typename Input>
std::string readItemPiece(Input& input) {
  PieceReader<Input> reader(input);
  reader.skipBlanks();
  if (!reader.full() && reader.peek() == '"') {
    reader.take();
    return quotedItem(reader);
  }
  return plainItem(reader);
}

}  // namespace text_reading
}  // namespace coursh
