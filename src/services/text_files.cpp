// Placeholder until this service is built.
#include "services/text_files.h"

namespace coursh {

// Keeps no channel and touches no file: opening, writing, closing and flushing do nothing, and
// both reads return an empty text.
class FileChannel {};
TextFiles::TextFiles() = default;
TextFiles::~TextFiles() = default;
void TextFiles::openForReading(std::string_view, int) {}
void TextFiles::openForAppending(std::string_view, int) {}
std::string TextFiles::readLine(int) { return {}; }
std::string TextFiles::readItem(int) { return {}; }
// True for whatever channel is asked, so a loop that reads until the end stops before its first
// read.
bool TextFiles::atEndOfFile(int) { return true; }
void TextFiles::writeItem(int, std::string_view, Separator) {}
void TextFiles::closeChannel(int) {}
void TextFiles::closeAll() {}
void TextFiles::flushAll() noexcept {}
bool TextFiles::isOpen(int) const { return false; }

}  // namespace coursh
