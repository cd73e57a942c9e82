// Bytes from an author's or a learner's files made safe for a terminal, a spreadsheet or a JSON
// reader: no control byte ever comes out raw, and bytes of 128 and above show as the glyphs of
// code page 437, as they do on the program's own screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace coursh {

// Control bytes (0 to 31 and 127) as \xHH; bytes of 128 and above as their UTF-8 glyphs.
std::string printableText(std::string_view bytes);

// Names as their writer wrote them: in text that is UTF-8 (a course of "encoding utf-8", a path or
// a login of the system) each well-formed character stands as it is, controls escaped, and any
// other byte shows as its code page 437 glyph; otherwise as printableText.
std::string printableName(std::string_view bytes, bool utf8);

// A JSON string literal, quotes included; control bytes as JSON escapes.
std::string jsonString(std::string_view bytes);

// A CSV field (RFC 4180): printable text, quoted when it holds a comma, a quote or edge blanks,
// and led by "'" when it begins as a spreadsheet formula does (=, +, -, @, a tab, a CR).
std::string csvField(std::string_view bytes);
// A CSV field of a name of the system (a path, a login), shown as printableName shows UTF-8.
std::string csvNameField(std::string_view bytes);
// The same for text already printable, which may hold line feeds of its own (quoted too).
std::string csvFieldOfPrintable(std::string_view printable);

// The same, added to the end of `out`, so that a report builds its lines in one buffer. A CSV
// field of bytes that all stand as they are skips the printable copy; every other one takes the
// path of csvField.
void appendPrintableText(std::string& out, std::string_view bytes);
void appendJsonString(std::string& out, std::string_view bytes);
void appendCsvField(std::string& out, std::string_view bytes);
void appendCsvFieldOfPrintable(std::string& out, std::string_view printable);

// The number of characters a printable text takes on the terminal (UTF-8 code points).
std::size_t printableWidth(std::string_view printable);

}  // namespace coursh
