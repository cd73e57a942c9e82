// The JSON writer: a separator and, in block form, a new line come before every member but the
// first; an empty container closes where it opened ("[]", "{}").
#include "report/json_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>

#include "services/base/printable_text.h"

namespace coursh {

namespace {

constexpr std::size_t kTextGathered = std::size_t{1} << 15;
constexpr std::string_view kIndent =
    "                                                                ";

}  // namespace

JsonWriter::JsonWriter(std::ostream& out) : out_(out) {
  // Flushing waits for a finished value, so the text runs past 32768 bytes before it goes out; the
  // extra quarter (40960 in all) takes that overshoot, and only a longer one makes the string
  // grow.
  text_.reserve(kTextGathered + (kTextGathered >> 2));
}

// Text still held, such as a value written outside any container, goes out here, so the stream
// must outlive the writer.
JsonWriter::~JsonWriter() { flush(); }

void JsonWriter::flush() {
  out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
}

JsonWriter& JsonWriter::key(std::string_view name) {
  assert(!open_.empty() && open_.back().closing == '}' && !afterKey_);
  assert(jsonString(name) == "\"" + std::string(name) + "\"");
  beforeValue();
  text_ += '"';
  text_ += name;
  text_ += "\": ";
  // The separator already stands before the name; this flag makes the value's own beforeValue()
  // return early, or a second comma would land between name and value.
  afterKey_ = true;
  return *this;
}

void JsonWriter::beginObject(JsonLayout layout) { begin('{', '}', layout); }
void JsonWriter::endObject() { end(); }
void JsonWriter::beginArray(JsonLayout layout) { begin('[', ']', layout); }
void JsonWriter::endArray() { end(); }

void JsonWriter::string(std::string_view bytes) {
  beforeValue();
  appendJsonString(text_, bytes);
  written();
}

void JsonWriter::number(std::int64_t value) {
  beforeValue();
  std::array<char, 24> digits{};
  auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  text_.append(digits.data(), end);
  written();
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  text_ += value ? "true" : "false";
  written();
}

void JsonWriter::null() {
  beforeValue();
  text_ += "null";
  written();
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (open_.empty()) return;
  Open& container = open_.back();
  if (!container.empty) text_ += ',';
  if (container.layout == JsonLayout::Block) {
    // The open container counts in the depth: members of the outermost one are indented by 2
    // blanks, those one level further in by 4.
    newLine(open_.size());
  } else if (!container.empty) {
    text_ += ' ';
  }
  container.empty = false;
}

void JsonWriter::fixed(double value, int places) {
  beforeValue();
  std::array<char, 64> digits{};
  std::snprintf(digits.data(), digits.size(), "%.*f", places, value);
  text_ += digits.data();
  written();
}

void JsonWriter::begin(char opening, char closing, JsonLayout layout) {
  beforeValue();
  // Comes after beforeValue(), which places the opening by the parent's layout. The forced Inline
  // is what gets pushed, so it carries on to every deeper level.
  if (!open_.empty() && open_.back().layout == JsonLayout::Inline) layout = JsonLayout::Inline;
  text_ += opening;
  open_.push_back({closing, layout, true});
}

void JsonWriter::end() {
  assert(!open_.empty() && !afterKey_);
  Open closed = open_.back();
  // Popped before the new line so that the closing mark is indented as its parent's members are:
  // closing the second level leaves one container open and gives 2 blanks.
  open_.pop_back();
  if (!closed.empty && closed.layout == JsonLayout::Block) newLine(open_.size());
  text_ += closed.closing;
  // With the outermost container closed the document is complete, and it goes out whatever its
  // size.
  if (open_.empty()) {
    text_ += '\n';
    flush();
    return;
  }
  written();
}

void JsonWriter::newLine(std::size_t depth) {
  text_ += '\n';
  // Indents wider than kIndent are added in several pieces, so no depth reads past its end.
  for (std::size_t blanks = depth * 2; blanks > 0;) {
    std::size_t piece = std::min(blanks, kIndent.size());
    text_.append(kIndent.substr(0, piece));
    blanks -= piece;
  }
}

// A value is complete: the buffer goes out once it is large.
void JsonWriter::written() {
  if (text_.size() >= kTextGathered) flush();
}

}  // namespace coursh
