// One self-contained HTML page, written from the top down: the head with its inline style, then
// elements opened and closed in order. Text is escaped and made valid UTF-8 on the way in, so no
// byte of a course or a log can open a tag or break the page.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

// Text for an element or an attribute value: &, <, >, " and ' escaped, and every byte that is
// not part of well-formed UTF-8 replaced by U+FFFD; control characters but tab and line feed
// become U+FFFD too, as no HTML page may hold them.
std::string htmlEscaped(std::string_view text);

// The style every page of coursh starts from: dark text on white well above the contrast that
// reading needs, a focus ring that shows where the keyboard is, tables that read on screen and
// on paper, and a print style that drops the navigation and keeps figures whole.
std::string_view htmlBaseStyle();

struct HtmlAttribute {
  std::string_view name;
  std::string_view value;
};

class HtmlWriter {
 public:
  // <!DOCTYPE html>, the head (UTF-8, a viewport, the title, `style` inline) and <body>.
  HtmlWriter(std::string_view title, std::string_view style);
  // A writer of a part of a page, which begins with nothing.
  HtmlWriter() = default;

  void open(std::string_view tag, std::initializer_list<HtmlAttribute> attributes = {});
  // Closes the element opened last.
  void close();
  // An element with only text in it.
  void element(std::string_view tag, std::string_view text,
               std::initializer_list<HtmlAttribute> attributes = {});
  // An element without content (<meta>, <br>, <source>).
  void empty(std::string_view tag, std::initializer_list<HtmlAttribute> attributes = {});
  void text(std::string_view text);
  // Markup this program made itself (an inline SVG), taken as it is.
  void markup(std::string_view markup);

  // What was written since the start or the last take, for a page written out in pieces; the
  // elements still open stay open.
  std::string take();
  // Closes what is still open, then </body></html>; the page (what was not taken).
  std::string finish();

 private:
  void openTag(std::string_view tag, std::initializer_list<HtmlAttribute> attributes);

  std::string page_;
  std::vector<std::string> open_;
};

}  // namespace coursh
