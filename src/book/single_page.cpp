// The pages are the book's own markup (every attribute written as  name="value"), so the ids and
// links are found by their attribute names alone; text never holds a bare quote.
#include "book/single_page.h"

#include <array>

namespace coursh {
namespace {

constexpr std::string_view kMainStart = "<main id=\"content\">";
constexpr std::string_view kMainEnd = "</main>";

struct Rewritten {
  std::string_view attribute;
  bool link;
};

constexpr std::array<Rewritten, 3> kAttributes = {{
    {" id=\"", false},
    {" aria-labelledby=\"", false},
    {" href=\"", true},
}};

std::string localId(std::string_view page, std::string_view id) {
  return std::string(page) + "--" + std::string(id);
}

// A link's new target: "#PAGE--ID" within this page, "#OTHER" or "#OTHER--ID" for a page of the
// edition, unchanged for anything else.
std::string linkTarget(std::string_view page, std::string_view target,
                       const std::set<std::string, std::less<>>& inBook) {
  if (target.starts_with('#')) return "#" + localId(page, target.substr(1));
  const std::size_t hash = target.find('#');
  const std::string_view other = target.substr(0, hash);
  if (!inBook.contains(other)) return std::string(target);
  if (hash == std::string_view::npos) return "#" + std::string(other);
  return "#" + localId(other, target.substr(hash + 1));
}

}  // namespace

std::string singlePagePart(std::string_view page, std::string_view html,
                           const std::set<std::string, std::less<>>& inBook) {
  const std::size_t start = html.find(kMainStart);
  const std::size_t end = html.rfind(kMainEnd);
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) return {};
  const std::string_view main =
      html.substr(start + kMainStart.size(), end - start - kMainStart.size());
  std::string part = "<article id=\"" + std::string(page) + "\">";
  part.reserve(main.size() + main.size() / 8);
  std::size_t done = 0;
  // Where each attribute comes next, looked for again only once passed: one scan of the page.
  std::array<std::size_t, kAttributes.size()> next{};
  for (std::size_t i = 0; i < kAttributes.size(); ++i)
    next[i] = main.find(kAttributes[i].attribute);
  for (;;) {
    std::size_t at = std::string_view::npos;
    const Rewritten* found = nullptr;
    for (std::size_t i = 0; i < kAttributes.size(); ++i) {
      if (next[i] != std::string_view::npos && next[i] < done) {
        next[i] = main.find(kAttributes[i].attribute, done);
      }
      if (next[i] < at) {
        at = next[i];
        found = &kAttributes[i];
      }
    }
    if (found == nullptr) break;
    const std::size_t value = at + found->attribute.size();
    const std::size_t close = main.find('"', value);
    if (close == std::string_view::npos) break;
    part.append(main, done, value - done);
    const std::string_view old = main.substr(value, close - value);
    part += found->link ? linkTarget(page, old, inBook) : localId(page, old);
    done = close;
  }
  part.append(main, done, std::string_view::npos);
  return part + "</article>\n";
}

}  // namespace coursh
