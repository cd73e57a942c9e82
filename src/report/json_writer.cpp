// The JSON writer: a separator and, in block form, a new line come before every member but the
// first; an empty container closes where it opened ("[]", "{}").
#include "report/json_writer.h"

#include <array>
#include <cassert>
#include <cstdio>
#include <ostream>
#include <string>

#include "services/base/printable_text.h"

namespace coursh {

JsonWriter& JsonWriter::key(std::string_view name) {
  assert(!open_.empty() && open_.back().closing == '}' && !afterKey_);
  beforeValue();
  out_ << jsonString(name) << ": ";
  afterKey_ = true;
  return *this;
}

void JsonWriter::beginObject(JsonLayout layout) { begin('{', '}', layout); }
void JsonWriter::endObject() { end(); }
void JsonWriter::beginArray(JsonLayout layout) { begin('[', ']', layout); }
void JsonWriter::endArray() { end(); }

void JsonWriter::string(std::string_view bytes) {
  beforeValue();
  out_ << jsonString(bytes);
}

void JsonWriter::number(std::int64_t value) {
  beforeValue();
  out_ << value;
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  out_ << (value ? "true" : "false");
}

void JsonWriter::null() {
  beforeValue();
  out_ << "null";
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (open_.empty()) return;
  Open& container = open_.back();
  if (!container.empty) out_ << ',';
  if (container.layout == JsonLayout::Block) {
    newLine(open_.size());
  } else if (!container.empty) {
    out_ << ' ';
  }
  container.empty = false;
}

void JsonWriter::fixed(double value, int places) {
  beforeValue();
  std::array<char, 64> digits{};
  std::snprintf(digits.data(), digits.size(), "%.*f", places, value);
  out_ << digits.data();
}

void JsonWriter::begin(char opening, char closing, JsonLayout layout) {
  beforeValue();
  if (!open_.empty() && open_.back().layout == JsonLayout::Inline) layout = JsonLayout::Inline;
  out_ << opening;
  open_.push_back({closing, layout, true});
}

void JsonWriter::end() {
  assert(!open_.empty() && !afterKey_);
  Open closed = open_.back();
  open_.pop_back();
  if (!closed.empty && closed.layout == JsonLayout::Block) newLine(open_.size());
  out_ << closed.closing;
  if (open_.empty()) out_ << '\n';
}

void JsonWriter::newLine(std::size_t depth) { out_ << '\n' << std::string(depth * 2, ' '); }

}  // namespace coursh
