// The reading rules of CR LF text, shared by the file channels and the text held in memory: a
// line ends at CR [LF] (a LF alone does not end it, nor a CR right after such a LF), bytes 0 are
// dropped, and no line or item goes on past 32767 bytes. An Input gives peek() (a byte, or
// kTextEnd at the end or at a byte 26) and take().
#pragma once

#include <cstddef>
#include <string>

namespace coursh {

inline constexpr int kTextEnd = -1;
inline constexpr unsigned char kTextEndMark = 26;
// Longer lines and items go on in the next read.
inline constexpr std::size_t kMaxLineLength = 32767;

// A line or item read, the line ends its reading took (a quoted item may take several), and
// whether it stopped inside a line (at a comma, a cut or the end of the text) rather than at the
// end of one.
struct TextPiece {
  std::string text;
  int lineEnds = 0;
  bool stoppedInLine = true;
};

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

 private:
  Input& input_;
  std::size_t taken_ = 0;
};

// Takes bytes up to the end of the line; a LF alone does not end it, nor does a CR directly after
// such a LF.
template <typename Input>
TextPiece readLinePiece(Input& input) {
  PieceReader<Input> reader(input);
  TextPiece piece;
  bool afterLineFeed = false;
  while (!reader.full()) {
    int byte = reader.peek();
    if (byte == kTextEnd) return piece;
    reader.take();
    if (byte == '\r' && !afterLineFeed) {
      reader.takeLineFeed();
      piece.lineEnds = 1;
      piece.stoppedInLine = false;
      return piece;
    }
    if (byte == 0) continue;
    afterLineFeed = byte == '\n';
    piece.text += static_cast<char>(byte);
  }
  // Cut at the longest text; a line end right there belongs to this piece.
  if (reader.peek() == '\r' && !afterLineFeed) {
    reader.take();
    reader.takeLineFeed();
    piece.lineEnds = 1;
    piece.stoppedInLine = false;
  }
  return piece;
}

// quoted item -> '"' bytes '"' blanks [ "," | CR [LF] ]
template <typename Input>
TextPiece quotedItem(PieceReader<Input>& reader) {
  TextPiece piece;
  // A CR inside the quotes is part of the item, and still ends a line of the file as the line
  // reading would end it there: the LF after it belongs to that line end.
  bool afterLineFeed = false;
  bool afterLineEnd = false;
  for (;;) {
    // Cut at the longest text; the rest is read as the next item.
    if (reader.full()) return piece;
    int byte = reader.peek();
    if (byte == kTextEnd) return piece;
    reader.take();
    if (byte == '"') break;
    if (byte == 0) {
      // Not part of a line end: the line that follows begins with it.
      afterLineEnd = false;
      continue;
    }
    piece.text += static_cast<char>(byte);
    if (byte == '\r' && !afterLineFeed) {
      ++piece.lineEnds;
      afterLineEnd = true;
      continue;
    }
    afterLineFeed = byte == '\n' && !afterLineEnd;
    afterLineEnd = false;
  }
  reader.skipBlanks();
  int next = reader.peek();
  if (next == ',') {
    reader.take();
  } else if (next == '\r') {
    reader.take();
    reader.takeLineFeed();
    ++piece.lineEnds;
    piece.stoppedInLine = false;
  }
  return piece;
}

// plain item -> bytes up to "," or CR [LF]; LF bytes, and a CR right after them, are ignored
template <typename Input>
TextPiece plainItem(PieceReader<Input>& reader) {
  TextPiece piece;
  std::string item;
  bool afterLineFeed = false;
  while (!reader.full()) {
    int byte = reader.peek();
    if (byte == kTextEnd) break;
    reader.take();
    if (byte == ',') break;
    if (byte == '\r' && !afterLineFeed) {
      reader.takeLineFeed();
      piece.lineEnds = 1;
      piece.stoppedInLine = false;
      break;
    }
    afterLineFeed = byte == '\n';
    if (byte == '\n' || byte == '\r' || byte == 0) continue;
    item += static_cast<char>(byte);
  }
  std::size_t first = item.find_first_not_of(" \t\n");
  if (first == std::string::npos) return piece;
  std::size_t last = item.find_last_not_of(' ');
  piece.text = item.substr(first, last + 1 - first);
  return piece;
}

// The next comma-separated item, quoted or plain.
template <typename Input>
TextPiece readItemPiece(Input& input) {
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
