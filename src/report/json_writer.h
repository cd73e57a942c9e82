// A JSON document written as it goes: containers are opened and closed in order, and only the
// open ones are held, so a document of any length costs the memory of its depth. A container is
// laid out in block form (each member on a line of its own, indented two columns a level) or
// inline (all on one line); one inside an inline container is inline too. The text gathers in one
// buffer that goes to the stream when it is large, when the document ends, and on flush().
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

enum class JsonLayout { Block, Inline };

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out);
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  // Names the member of the open object whose value comes next. Names are the report's own
  // words (letters and digits) and are written as they stand.
  JsonWriter& key(std::string_view name);
  void beginObject(JsonLayout layout = JsonLayout::Block);
  void endObject();
  void beginArray(JsonLayout layout = JsonLayout::Block);
  void endArray();
  // Any bytes: control bytes come out as escapes (printable_text.h).
  void string(std::string_view bytes);
  void number(std::int64_t value);
  // A number with `places` digits after the point (0.67).
  void fixed(double value, int places);
  void boolean(bool value);
  void null();
  // What is written so far goes to the stream.
  void flush();

 private:
  struct Open {
    char closing;
    JsonLayout layout;
    bool empty;
  };

  void beforeValue();
  void begin(char opening, char closing, JsonLayout layout);
  void end();
  void newLine(std::size_t depth);
  void written();

  std::ostream& out_;
  std::string text_;
  std::vector<Open> open_;
  bool afterKey_ = false;
};

}  // namespace coursh
