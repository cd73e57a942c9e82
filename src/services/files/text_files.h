// Sequential text files on numbered channels 1 to 255: reading lines and comma-separated items
// with the end-of-file rules of CR LF text, and appending records with print zones through a
// 512-byte buffer. Every failure raises its message (FatalError); nothing is handled locally.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "services/files/path_lookup.h"

namespace coursh {

enum class Separator { Zone, None, LineEnd };

inline constexpr int kMaxChannel = 255;
inline constexpr int kChannelBufferSize = 512;
// A zone separator pads the record to the next multiple of this many columns.
inline constexpr int kPrintZoneWidth = 14;

class FileChannel;

class TextFiles {
 public:
  TextFiles();
  ~TextFiles();
  TextFiles(const TextFiles&) = delete;
  TextFiles& operator=(const TextFiles&) = delete;

  void openForReading(std::string_view name, int channel);
  void openForAppending(std::string_view name, int channel);
  // The next line without its line end.
  std::string readLine(int channel);
  // The next comma-separated item, quoted or plain.
  std::string readItem(int channel);
  bool atEndOfFile(int channel);
  void writeItem(int channel, std::string_view text, Separator separator);
  void closeChannel(int channel);
  void closeAll();
  // Writes out every buffer and keeps the channels open (used on a signal).
  void flushAll() noexcept;
  bool isOpen(int channel) const;
  // The names of the directories that files were looked for in, remembered between opens.
  DirectoryNames& names() { return names_; }

 private:
  FileChannel& channelInUse(int channel);
  std::array<std::unique_ptr<FileChannel>, kMaxChannel + 1> channels_;
  DirectoryNames names_;
};

}  // namespace coursh
