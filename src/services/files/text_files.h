// Sequential text files on numbered channels 1 to 255: reading lines and comma-separated items
// with the end-of-file rules of CR LF text, and appending records with print zones, each record
// (or group of records) written whole when it is complete. Every failure raises its message
// (FatalError); nothing is handled locally.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "services/files/directory_way.h"
#include "services/files/log_file.h"
#include "services/files/path_lookup.h"

namespace coursh {

enum class Separator { Zone, None, LineEnd };

inline constexpr int kMaxChannel = 255;
// Reading goes through a buffer of this many bytes.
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
  // As openForAppending, for the log `name` (found whatever its case) in the open `directory`,
  // made and opened relative to it. Returns the message of the refusal, opening nothing, when the
  // system refuses access there (no right to create or to write the log, a read-only file
  // system), or an empty text once the log is open; every other failure raises its message.
  std::string_view openLog(const OpenDirectory& directory, std::string_view name, int channel);
  // The file an appending channel writes to, as it was opened.
  const std::string& pathOf(int channel);
  // The next line without its line end.
  std::string readLine(int channel);
  // The next comma-separated item, quoted or plain.
  std::string readItem(int channel);
  bool atEndOfFile(int channel);
  // Every byte left before the end of the text (the physical end or a byte 26), for a reader
  // that reads them from memory with the same rules (course/line_source.h).
  std::string readRest(int channel);
  // The line the next read begins on, from 1, the lines counted as readLine cuts them whatever
  // reads them (text_reading.h's LineCounter).
  int lineNumber(int channel);
  // The line of the last byte read (0 before any).
  int lastLine(int channel);
  // A record goes to the file at its line end, in one write.
  void writeItem(int channel, std::string_view text, Separator separator);
  // The records written between the two calls reach the file in one write at the end of the group
  // (a dump, a note), so no other program appending to the file can split them. Groups may nest.
  void beginRecordGroup(int channel);
  void endRecordGroup(int channel);
  // Every write of an appending channel tells `ahead` first where its bytes go (empty: nothing
  // is told), for a journal that must know whether a write went in.
  void setWriteAhead(int channel, WriteAhead ahead);
  // Makes sure that `bytes`, which a killed run was appending at `at`, stand once in the file of
  // the channel (completeAppend, `ahead` told of a new place); false when `ahead` refused them,
  // which are then not written; raises the failure's message.
  bool completeRecord(int channel, off_t at, std::string_view bytes, const WriteAhead& ahead);
  // The device and inode of the file an appending channel writes to.
  std::pair<dev_t, ino_t> fileOf(int channel);
  void closeChannel(int channel);
  void closeAll();
  // Writes out what waits of a record or group not yet complete and keeps the channels open.
  void flushAll() noexcept;
  bool isOpen(int channel) const;
  // The names of the directories that files were looked for in, remembered between opens.
  DirectoryNames& names() { return names_; }

 private:
  FileChannel& channelInUse(int channel);
  FileChannel& appendingChannel(int channel);
  // Opens the log `name` in `directory` (AT_FDCWD: `name` is a path), `path` in messages; the
  // refusal's message when isAccessRefused, as openLog.
  std::string_view openAppending(int directory, const std::string& name, const std::string& path,
                                 int channel);
  std::array<std::unique_ptr<FileChannel>, kMaxChannel + 1> channels_;
  DirectoryNames names_;
};

}  // namespace coursh
