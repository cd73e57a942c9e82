// The single-page edition (book.html): every page of the reading order, one after another, each
// in an <article> named by its page, so the book prints or travels as one file. Each page's own
// ids are made its own (PAGE--ID), and a link to a page of the edition becomes a link within it.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace coursh {

inline constexpr std::string_view kSinglePage = "book.html";

// The <main> of a page of the book as an article of the single page; `inBook` names the pages
// the edition holds.
std::string singlePagePart(std::string_view page, std::string_view html,
                           const std::set<std::string, std::less<>>& inBook);

}  // namespace coursh
