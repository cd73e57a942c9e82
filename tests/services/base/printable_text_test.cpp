// The escaping of everything the tools print from a file: no control byte comes out raw, bytes of
// 128 and above show as their code page 437 glyphs, and CSV and JSON stay well formed.
#include "services/base/printable_text.h"

#include <gtest/gtest.h>

namespace coursh {
namespace {

TEST(PrintableTextTest, EscapesControlsAndShowsTheGlyphsOfHighBytes) {
  struct Case {
    std::string_view bytes;
    const char* text;
    const char* csv;
    const char* json;
  };
  const Case kCases[] = {
      {"plain.txt", "plain.txt", "plain.txt", "\"plain.txt\""},
      {"\x1b[2J", "\\x1b[2J", "\\x1b[2J", "\"\\u001b[2J\""},
      {std::string_view("a\0b\x7f", 4), "a\\x00b\\x7f", "a\\x00b\\x7f", "\"a\\u0000b\\u007f\""},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a", "tab\\x09here\\x0d\\x0a", "\"tab\\there\\r\\n\""},
      {"caf\x82 \x9b", "caf\xc3\xa9 \xc2\xa2", "caf\xc3\xa9 \xc2\xa2", "\"caf\xc3\xa9 \xc2\xa2\""},
      {"a,b \"c\"", "a,b \"c\"", "\"a,b \"\"c\"\"\"", "\"a,b \\\"c\\\"\""},
      {" lead", " lead", "\" lead\"", "\" lead\""},
      {"back\\slash", "back\\slash", "back\\slash", "\"back\\\\slash\""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(printableText(c.bytes), c.text) << c.text;
    EXPECT_EQ(csvField(c.bytes), c.csv) << c.text;
    EXPECT_EQ(jsonString(c.bytes), c.json) << c.text;
  }
  EXPECT_EQ(printableWidth(printableText("caf\x82")), 4u);
}

// Names of a UTF-8 course and of the system keep their letters; what is not UTF-8 still shows as
// code page 437, and no control, C0 or C1, comes out raw.
TEST(PrintableTextTest, NamesInUtf8StandAsWritten) {
  struct Case {
    std::string_view bytes;
    const char* utf8;
  };
  const Case kCases[] = {
      {"p\xc3\xa2te.txt", "p\xc3\xa2te.txt"},
      {"Zo\xc3\xab", "Zo\xc3\xab"},
      {"caf\x82", "caf\xc3\xa9"},
      {"a\x1b[2J", "a\\x1b[2J"},
      {"c1\xc2\x9b", "c1\\xc2\\x9b"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(printableName(c.bytes, true), c.utf8) << c.utf8;
    EXPECT_EQ(printableName(c.bytes, false), printableText(c.bytes)) << c.utf8;
  }
  EXPECT_EQ(csvNameField("Zo\xc3\xab,x"), "\"Zo\xc3\xab,x\"");
}

// A cell a spreadsheet would run as a formula gets a leading quote, in CSV only; the raw tab and
// CR can come only through text already printable (a note's joined lines).
TEST(PrintableTextTest, CsvCellsThatWouldBeFormulasAreLedByAQuote) {
  struct Case {
    std::string_view printable;
    const char* csv;
  };
  const Case kCases[] = {
      {"=HYPERLINK(\"http://x\",\"Click me\")",
       "\"'=HYPERLINK(\"\"http://x\"\",\"\"Click me\"\")\""},
      {"+1", "'+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tcmd", "'\tcmd"},
      {"\rcmd", "'\rcmd"},
      {"a=b", "a=b"},
      {"", ""},
      {"=a\nb", "\"'=a\nb\""},
      {"trail ", "\"trail \""},
      {"=x ", "\"'=x \""},
  };
  for (const Case& c : kCases) EXPECT_EQ(csvFieldOfPrintable(c.printable), c.csv) << c.csv;
  EXPECT_EQ(csvField("=1+1"), "'=1+1");
  EXPECT_EQ(jsonString("=1+1"), "\"=1+1\"");
}

// The reports build their lines with the appending forms; a CSV cell of plain bytes skips the
// printable copy. Each must add exactly what the whole-field form returns, after what is there.
TEST(PrintableTextTest, AppendingAddsWhatTheWholeFieldIs) {
  const std::string kCases[] = {
      "",
      "plain.txt",
      "a,b",
      "say \"hi\"",
      "\"",
      "=SUM(A1)",
      "+1",
      "-",
      "@x",
      "\tcmd",
      "\rcmd",
      "=\"q\",",
      " lead",
      "trail ",
      " ",
      "line\nfeed",
      "caf\xc3\xa9",
      "caf\x82 \x9b",
      "\x1b[2J",
      std::string("a\0b", 3),
      "back\\slash",
      std::string(100000, 'x'),
      std::string(50000, 'y') + "\"," + std::string(50000, '\x82'),
      "=" + std::string(70000, ',') + " ",
  };
  const std::string kBefore = "row,";
  for (const std::string& bytes : kCases) {
    const std::string shown = bytes.substr(0, 40);
    std::string out = kBefore;
    appendCsvField(out, bytes);
    EXPECT_EQ(out, kBefore + csvField(bytes)) << shown;
    out = kBefore;
    appendCsvFieldOfPrintable(out, bytes);
    EXPECT_EQ(out, kBefore + csvFieldOfPrintable(bytes)) << shown;
    out = kBefore;
    appendPrintableText(out, bytes);
    EXPECT_EQ(out, kBefore + printableText(bytes)) << shown;
    out = kBefore;
    appendJsonString(out, bytes);
    EXPECT_EQ(out, kBefore + jsonString(bytes)) << shown;
  }
}

}  // namespace
}  // namespace coursh
