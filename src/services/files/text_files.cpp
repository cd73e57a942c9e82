// Sequential text files on numbered channels. Reading stops for good at the first byte 26;
// appending keeps only the record being written, which goes out in one write at its line end (or
// at the end of its group), so that several programs appending to one log never split each
// other's records and nothing complete waits in memory. Bytes are written exactly as given: no
// end mark, no translation.
#include "services/files/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "services/base/program_end.h"
#include "services/files/directory_way.h"
#include "services/files/log_file.h"
#include "services/files/path_lookup.h"
#include "services/files/text_reading.h"

namespace coursh {
namespace {

constexpr std::size_t kBufferSize = kChannelBufferSize;
constexpr unsigned char kEndMark = kTextEndMark;
constexpr int kEnd = kTextEnd;

enum class Mode { Reading, Appending };

struct SystemError {
  int error;
  std::string_view message;
};

// ENOENT is left out: it means a missing file or a missing directory depending on the call.
constexpr SystemError kSystemErrors[] = {
    {ENOTDIR, kPathNotFound},
    {EACCES, kPathFileAccessError},
    {EPERM, kPathFileAccessError},
    {EISDIR, kPathFileAccessError},
    {ENOSPC, kDiskFull},
    {EFBIG, kDiskFull},
    {EDQUOT, kDiskFull},
    {EROFS, kPermissionDenied},
    {ETXTBSY, kPermissionDenied},
    {EBUSY, kPermissionDenied},
    {EIO, kDeviceIoError},
    {EMFILE, kTooManyFiles},
    {ENFILE, kTooManyFiles},
    {ENAMETOOLONG, kBadFileName},
    {ENOMEDIUM, kDiskNotReady},
    {ENXIO, kDiskNotReady},
    {EMEDIUMTYPE, kDiskMediaError},
    {ENOMEM, kOutOfMemory},
};

std::string_view messageFor(int error, std::string_view otherwise) {
  for (const SystemError& known : kSystemErrors) {
    if (known.error == error) return known.message;
  }
  return otherwise;
}

// Characters no file name may hold; a colon is allowed only after a leading drive letter.
constexpr std::string_view kForbiddenInNames = "*?\"+,;<=>[]|";

bool isBadName(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 32 || c == 127) return true;
    if (kForbiddenInNames.find(name[i]) != std::string_view::npos) return true;
    if (c == ':') {
      bool afterDrive =
          i == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
      if (!afterDrive) return true;
    }
  }
  return false;
}

int openFile(const std::string& path, int flags) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

class FileChannel {
 public:
  FileChannel(Mode mode, int fd, const struct stat& info, std::string path = {},
              LockPatience patience = {})
      : mode_(mode),
        fd_(fd),
        device_(info.st_dev),
        inode_(info.st_ino),
        path_(std::move(path)),
        patience_(patience) {}
  ~FileChannel() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;

  Mode mode() const { return mode_; }
  const std::string& path() const { return path_; }
  bool isFile(const struct stat& info) const {
    return info.st_dev == device_ && info.st_ino == inode_;
  }

  // Reading: the next byte without taking it, or kEnd at the physical end or a byte 26.
  int peek() {
    if (ended_) return kEnd;
    if (position_ == filled_ && !fill()) return kEnd;
    unsigned char byte = static_cast<unsigned char>(buffer_[position_]);
    if (byte == kEndMark) {
      ended_ = true;
      return kEnd;
    }
    return byte;
  }
  // Reading: takes the byte that peek() returned.
  void take() {
    lines_.count(static_cast<unsigned char>(buffer_[position_]));
    ++position_;
  }
  // Reading: the plain text bytes that come next in what is read ahead, at most `most`.
  std::string_view plainRun(std::size_t most) {
    if (peek() == kEnd) return {};
    return plainTextRun(buffer_.data() + position_, std::min(most, filled_ - position_));
  }
  void takePlain(std::size_t count) {
    lines_.countPlain(count);
    position_ += count;
  }
  const LineCounter& lines() const { return lines_; }

  // Appending: the bytes join the record being written.
  void put(std::string_view bytes) {
    record_ += bytes;
    for (char c : bytes) {
      unsigned char byte = static_cast<unsigned char>(c);
      if (byte == '\r') column_ = 0;
      if (byte >= 32) ++column_;
    }
  }
  int column() const { return column_; }

  // Appending: a line ends; outside a group the record is complete and goes to the file.
  void endLine() {
    if (groups_ == 0) writeOutOrRaise();
  }
  void beginGroup() { ++groups_; }
  void endGroup() {
    if (groups_ > 0) --groups_;
    if (groups_ == 0) writeOutOrRaise();
  }

  // Appending: writes out what waits; 0 or the system's error. A record the file could not take
  // whole waits on, unless part of it had to stay there.
  int writeOutAll() noexcept {
    if (record_.empty()) return 0;
    Appended appended = appendWhole(fd_, record_, patience_, ahead_, openLineEnd_);
    // Refused by the write-ahead: the bytes are its to keep (a journal that could not take the
    // record of where they go keeps them for the next run), not this channel's to write later.
    if (appended.error == kAheadRefused) {
      record_.clear();
      openLineEnd_ = -1;
      return 0;
    }
    // Written out unfinished (on the way out): the rest of the line may still follow it.
    const bool lineLeftOpen = appended.kept > 0 && record_[appended.kept - 1] != '\n';
    openLineEnd_ = lineLeftOpen ? ::lseek(fd_, 0, SEEK_CUR) : -1;
    record_.erase(0, appended.kept);
    return appended.error;
  }

  void setWriteAhead(WriteAhead ahead) { ahead_ = std::move(ahead); }
  int fd() const { return fd_; }
  LockPatience& patience() { return patience_; }
  std::pair<dev_t, ino_t> file() const { return {device_, inode_}; }

  // Closes the file; 0 or the system's error.
  int close() noexcept {
    int result = ::close(fd_);
    fd_ = -1;
    return (result != 0 && errno != EINTR) ? errno : 0;
  }

 private:
  bool fill() {
    ssize_t count = 0;
    do {
      count = ::read(fd_, buffer_.data(), kBufferSize);
    } while (count < 0 && errno == EINTR);
    if (count < 0) raiseFileError(messageFor(errno, kDeviceIoError), path_);
    if (count == 0) {
      ended_ = true;
      return false;
    }
    filled_ = static_cast<std::size_t>(count);
    position_ = 0;
    return true;
  }

  void writeOutOrRaise() {
    int error = writeOutAll();
    if (error != 0) raiseFileError(messageFor(error, kDeviceIoError), path_);
  }

  Mode mode_;
  int fd_;
  dev_t device_;
  ino_t inode_;
  std::string path_;
  // Reading: bytes read ahead.
  std::array<char, kBufferSize> buffer_{};
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool ended_ = false;
  LineCounter lines_;
  // Appending: the record being written, and how many groups are open around it.
  std::string record_;
  int groups_ = 0;
  WriteAhead ahead_;
  LockPatience patience_;
  // Where this channel's own unfinished line ends in the file; -1 when none is.
  off_t openLineEnd_ = -1;
  // Counts characters since the last CR, modulo 256, as the zones need.
  std::uint8_t column_ = 0;
};

TextFiles::TextFiles() = default;

// Nothing written is ever lost, even when nobody closed the channels.
TextFiles::~TextFiles() { flushAll(); }

FileChannel& TextFiles::channelInUse(int channel) {
  if (channel < 1 || channel > kMaxChannel) raiseError(kBadFileNameOrNumber);
  std::unique_ptr<FileChannel>& file = channels_[static_cast<std::size_t>(channel)];
  if (!file) raiseError(kBadFileNameOrNumber);
  return *file;
}

bool TextFiles::isOpen(int channel) const {
  if (channel < 1 || channel > kMaxChannel) return false;
  return channels_[static_cast<std::size_t>(channel)] != nullptr;
}

namespace {

void checkNewChannel(std::string_view name, int channel, bool open) {
  if (channel < 1 || channel > kMaxChannel || name.empty()) raiseError(kBadFileNameOrNumber);
  if (open) raiseError(kFileAlreadyOpen);
  if (isBadName(name)) raiseFileError(kBadFileName, name);
}

}  // namespace

void TextFiles::openForReading(std::string_view name, int channel) {
  checkNewChannel(name, channel, isOpen(channel));
  // Without O_NONBLOCK a FIFO would hold the open until a writer came, with no way out; and a
  // terminal named as a text must not become the program's controlling terminal.
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
  PathLookup where = names_.lookup(name);
  int fd = where.directoryFound ? openFile(where.path, kFlags) : -1;
  // A remembered name that leads nowhere: the directories are read again.
  if (fd < 0 && where.remembered) {
    names_.forget();
    where = names_.lookup(name);
    fd = where.directoryFound ? openFile(where.path, kFlags) : -1;
  }
  if (!where.directoryFound) raiseFileError(kPathNotFound, name);
  struct stat info {};
  if (fd < 0) {
    int error = errno;
    if (error == ENOENT) raiseFileError(kFileNotFound, name);
    // A socket cannot be opened at all; it is refused as every other file that is no text.
    if (::stat(where.path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      raiseFileError(kPathFileAccessError, name);
    }
    raiseFileError(messageFor(error, kFileNotFound), name);
  }
  // Only a regular file has an end: a device, a FIFO or a socket could be read for ever.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    raiseFileError(kPathFileAccessError, name);
  }
  channels_[static_cast<std::size_t>(channel)] =
      std::make_unique<FileChannel>(Mode::Reading, fd, info, std::string(name));
}

void TextFiles::openForAppending(std::string_view name, int channel) {
  checkNewChannel(name, channel, isOpen(channel));
  PathLookup where = lookupPath(name);
  if (!where.directoryFound) raiseFileError(kPathNotFound, name);
  std::string_view refused = openAppending(AT_FDCWD, where.path, where.path, channel);
  if (!refused.empty()) raiseFileError(refused, name);
}

std::string_view TextFiles::openLog(const OpenDirectory& directory, std::string_view name,
                                    int channel) {
  checkNewChannel(name, channel, isOpen(channel));
  if (!directory.isOpen()) raiseFileError(kPathNotFound, directory.path());
  const std::string entry = entryNameIn(directory, name);
  return openAppending(directory.fd(), entry, directory.pathOf(entry), channel);
}

std::string_view TextFiles::openAppending(int directory, const std::string& name,
                                          const std::string& path, int channel) {
  LogFileOpening opened = openLogFile(directory, name);
  if (opened.fd < 0) {
    if (opened.error == ENOENT) raiseFileError(kPathNotFound, path);
    // A directory that can take no more entries.
    if (opened.creating && (opened.error == ENOSPC || opened.error == EDQUOT)) {
      raiseFileError(kTooManyFiles, path);
    }
    std::string_view message = messageFor(opened.error, kPathFileAccessError);
    if (isAccessRefused(opened.error)) return message;
    raiseFileError(message, path);
  }
  const int fd = opened.fd;
  auto closeAndRaise = [fd, &path](std::string_view message) {
    ::close(fd);
    raiseFileError(message, path);
  };
  const struct stat& info = opened.info;
  for (const std::unique_ptr<FileChannel>& other : channels_) {
    if (other && other->isFile(info)) closeAndRaise(kFileAlreadyOpen);
  }
  LockPatience patience;
  int error = removeEndMark(fd, patience);
  if (error != 0) closeAndRaise(messageFor(error, kDeviceIoError));
  channels_[static_cast<std::size_t>(channel)] =
      std::make_unique<FileChannel>(Mode::Appending, fd, info, path, patience);
  return {};
}

const std::string& TextFiles::pathOf(int channel) { return appendingChannel(channel).path(); }

std::string TextFiles::readLine(int channel) {
  FileChannel& file = channelInUse(channel);
  if (file.mode() != Mode::Reading || file.peek() == kEnd) {
    raiseFileError(kInputPastEndOfFile, file.path());
  }
  return text_reading::readLinePiece(file);
}

std::string TextFiles::readItem(int channel) {
  FileChannel& file = channelInUse(channel);
  if (file.mode() != Mode::Reading || file.peek() == kEnd) {
    raiseFileError(kInputPastEndOfFile, file.path());
  }
  return text_reading::readItemPiece(file);
}

std::string TextFiles::readRest(int channel) {
  FileChannel& file = channelInUse(channel);
  if (file.mode() != Mode::Reading) raiseError(kBadFileMode);
  std::string bytes;
  for (int byte = file.peek(); byte != kEnd; byte = file.peek()) {
    bytes += static_cast<char>(byte);
    file.take();
  }
  return bytes;
}

int TextFiles::lineNumber(int channel) {
  FileChannel& file = channelInUse(channel);
  if (file.mode() != Mode::Reading) raiseError(kBadFileMode);
  return file.lines().lineNumber();
}

int TextFiles::lastLine(int channel) {
  FileChannel& file = channelInUse(channel);
  if (file.mode() != Mode::Reading) raiseError(kBadFileMode);
  return file.lines().lastLine();
}

bool TextFiles::atEndOfFile(int channel) {
  FileChannel& file = channelInUse(channel);
  if (file.mode() != Mode::Reading) raiseError(kBadFileMode);
  return file.peek() == kEnd;
}

FileChannel& TextFiles::appendingChannel(int channel) {
  FileChannel& file = channelInUse(channel);
  if (file.mode() != Mode::Appending) raiseError(kBadFileMode);
  return file;
}

void TextFiles::writeItem(int channel, std::string_view text, Separator separator) {
  FileChannel& file = appendingChannel(channel);
  // A byte 26 in a record (Ctrl-Z typed into a comment) would be taken for the end mark: no
  // reader would see past it.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t mark = std::min(text.find(static_cast<char>(kEndMark), start), text.size());
    file.put(text.substr(start, mark - start));
    start = mark + 1;
  }
  switch (separator) {
    case Separator::Zone:
      file.put(std::string(
          static_cast<std::size_t>(kPrintZoneWidth - file.column() % kPrintZoneWidth), ' '));
      break;
    case Separator::None:
      break;
    case Separator::LineEnd:
      file.put("\r\n");
      file.endLine();
      break;
  }
}

void TextFiles::beginRecordGroup(int channel) { appendingChannel(channel).beginGroup(); }

void TextFiles::endRecordGroup(int channel) { appendingChannel(channel).endGroup(); }

void TextFiles::setWriteAhead(int channel, WriteAhead ahead) {
  appendingChannel(channel).setWriteAhead(std::move(ahead));
}

bool TextFiles::completeRecord(int channel, off_t at, std::string_view bytes,
                               const WriteAhead& ahead) {
  FileChannel& file = appendingChannel(channel);
  // What waits of this channel's own records goes first: the order stays the order of writing.
  int error = file.writeOutAll();
  if (error == 0) error = completeAppend(file.fd(), at, bytes, ahead, file.patience()).error;
  if (error == kAheadRefused) return false;
  if (error != 0) raiseError(messageFor(error, kDeviceIoError));
  return true;
}

std::pair<dev_t, ino_t> TextFiles::fileOf(int channel) { return appendingChannel(channel).file(); }

void TextFiles::closeChannel(int channel) {
  if (channel < 1 || channel > kMaxChannel) raiseError(kBadFileNameOrNumber);
  // The channel is free from here on, whatever the disk says.
  std::unique_ptr<FileChannel> file = std::move(channels_[static_cast<std::size_t>(channel)]);
  if (!file) return;
  int error = file->mode() == Mode::Appending ? file->writeOutAll() : 0;
  int closeError = file->close();
  if (error == 0) error = closeError;
  if (error != 0) raiseFileError(messageFor(error, kDeviceIoError), file->path());
}

void TextFiles::closeAll() {
  FatalError first;
  bool failed = false;
  for (int channel = 1; channel <= kMaxChannel; ++channel) {
    try {
      closeChannel(channel);
    } catch (const FatalError& error) {
      if (!failed) first = error;
      failed = true;
    }
  }
  if (failed) throw first;
}

void TextFiles::flushAll() noexcept {
  for (std::unique_ptr<FileChannel>& file : channels_) {
    if (file && file->mode() == Mode::Appending) file->writeOutAll();
  }
}

}  // namespace coursh
