// The HTML page writer. Tags and attribute names are this program's own; only text and
// attribute values come from outside, and both pass through htmlEscaped.
#include "services/base/html_writer.h"

#include "services/base/utf8.h"

namespace coursh {
namespace {

// U+FFFD, the Unicode replacement character, as its three UTF-8 bytes.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// DEL and the C1 controls (0x80 to 0x9F) adjoin, so one range from here to kLastC1 covers both.
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

// The characters an HTML page may not hold: C0 controls but tab, line feed and carriage
// return, DEL, and the C1 controls.
bool isForbidden(char32_t point) {
  if (point < 0x20) return point != '\t' && point != '\n' && point != '\r';
  return point >= kDelete && point <= kLastC1;
}

}  // namespace

// A page has these rules only if they are passed to the constructor as its style; HtmlWriter adds
// none itself.
std::string_view htmlBaseStyle() {
  return "html{color:#111;background:#fff}\n"
         "body{font-family:'DejaVu Sans','Liberation Sans',sans-serif;line-height:1.45;"
         "margin:1.5em auto;padding:0 1em;max-width:75em}\n"
         "a{color:#0645ad}a:visited{color:#4b2a86}\n"
         ":focus-visible{outline:3px solid #b35900;outline-offset:2px}\n"
         ".skip{position:absolute;left:-10000px}.skip:focus{position:static}\n"
         "nav ul{list-style:none;padding:0;display:flex;flex-wrap:wrap;gap:1.2em}\n"
         "table{border-collapse:collapse;margin:.8em 0}\n"
         "th,td{border:1px solid #777;padding:.25em .6em;text-align:left;vertical-align:top}\n"
         "th{background:#eee}\n"
         "td.number,th.number{text-align:right;font-variant-numeric:tabular-nums}\n"
         "caption{text-align:left;font-weight:bold;padding:.3em 0}\n"
         ".error{color:#a00000;font-weight:bold}.warning{color:#6b4a00;font-weight:bold}\n"
         ".scroll{overflow:auto;max-width:100%}\n"
         "@media print{nav,.skip{display:none}body{max-width:none;margin:0;font-size:10pt}"
         "a{color:#000;text-decoration:none}figure,table,tr{break-inside:avoid}"
         "h1,h2,h3{break-after:avoid}}\n";
}

// Reads one character at a time and copies its bytes unchanged unless it needs an entity or the
// replacement: "a<b" becomes "a&lt;b". Both kinds of quote are escaped, so the result fits
// attribute values as well as text.
std::string htmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    // Moves `at` past what it read. The loop relies on this for bytes that are not UTF-8 too, or
    // it would not end.
    const char32_t point = nextUtf8(text, at);
    if (point == kNotUtf8 || isForbidden(point)) {
      escaped += kReplacement;
      continue;
    }
    switch (point) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += text.substr(start, at - start);
    }
  }
  return escaped;
}

// The title is escaped but the style goes in as it stands, so it must be CSS without a closing
// style tag. The body is not entered in open_: close() cannot end it, and finish() writes its end.
HtmlWriter::HtmlWriter(std::string_view title, std::string_view style) {
  page_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  page_ += "<title>" + htmlEscaped(title) + "</title>\n";
  page_ += "<style>\n";
  page_ += style;
  page_ += "</style>\n</head>\n<body>\n";
}

// Writes the start tag only and leaves open_ alone, so that open() and empty() can share it. Only
// the attribute values are escaped.
void HtmlWriter::openTag(std::string_view tag, std::initializer_list<HtmlAttribute> attributes) {
  page_ += '<';
  page_ += tag;
  for (const HtmlAttribute& attribute : attributes) {
    page_ += ' ';
    page_ += attribute.name;
    page_ += "=\"";
    page_ += htmlEscaped(attribute.value);
    page_ += '"';
  }
  page_ += '>';
}

void HtmlWriter::open(std::string_view tag, std::initializer_list<HtmlAttribute> attributes) {
  openTag(tag, attributes);
  open_.emplace_back(tag);
}

void HtmlWriter::close() {
  // A close() too many writes nothing.
  if (open_.empty()) return;
  page_ += "</" + open_.back() + ">";
  // A line end after block elements keeps the page readable as source; inline ones run on.
  if (open_.back() != "span" && open_.back() != "a") page_ += '\n';
  open_.pop_back();
}

void HtmlWriter::element(std::string_view tag, std::string_view text,
                         std::initializer_list<HtmlAttribute> attributes) {
  open(tag, attributes);
  this->text(text);
  close();
}

// For elements without an end tag, such as br. Nothing is entered in open_, so a close() after it
// would end the element around it.
void HtmlWriter::empty(std::string_view tag, std::initializer_list<HtmlAttribute> attributes) {
  openTag(tag, attributes);
}

void HtmlWriter::text(std::string_view text) { page_ += htmlEscaped(text); }

// Goes in unescaped: the caller must have escaped any outside text in it and must balance its
// tags, which open_ does not know of.
void HtmlWriter::markup(std::string_view markup) { page_ += markup; }

// Hands over the page so far, so a long page can be written in pieces. The open elements are
// remembered, and their end tags come in a later piece.
std::string HtmlWriter::take() {
  std::string taken = std::move(page_);
  // A moved-from string has no specified content, so it is emptied before more is added.
  page_.clear();
  return taken;
}

std::string HtmlWriter::finish() {
  while (!open_.empty()) close();
  // The elements still open were closed first, innermost to outermost. After a take(), what is
  // returned is only the rest of the page.
  page_ += "</body>\n</html>\n";
  return std::move(page_);
}

}  // namespace coursh
