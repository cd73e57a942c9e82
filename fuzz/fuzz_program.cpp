// The Program of the fuzz targets. One directory serves every run of a process; it is emptied
// after each run, so that no run sees what an earlier one wrote.
#include "fuzz_program.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

#include "fuzz_targets.h"
#include "navigation/dispatcher.h"
#include "services/console/key_tokens.h"
#include "services/console/screen.h"

namespace coursh::fuzz {
namespace {

namespace fs = std::filesystem;

// Runs one operation of the program on files made from the input bytes, then checks the screen and
// the logs it leaves. runOnProgram goes through runInDirectory, where InRunDirectory enters the
// shared directory and clears it afterwards, and builds a new FuzzProgram for each run. The
// current directory belongs to the whole process, so runs must not overlap.
class NoMusic : public Music {
 public:
  void playString(std::string_view) override {}
  void stop() override {}
  void cancel() override {}
};

std::unique_ptr<Music> musicFor(Sound sound, Trace& trace) {
  if (sound == Sound::Nothing) return std::make_unique<NoMusic>();
  std::string error;
  std::unique_ptr<Music> music = makeMusic("record", trace, error);
  check(music != nullptr, "the recording sink opens");
  return music;
}

// The directory of this process's runs, removed when the process ends.
class RunDirectory {
 public:
  RunDirectory() {
    // mkdtemp writes the name it made over the X's, so it needs a writable string, and path_ is
    // set only after the call.
    std::string pattern = (fs::temp_directory_path() / "coursh-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~RunDirectory() {
    // With an error_code a failed removal does not throw; an exception leaving a destructor would
    // end the process.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Inside the run directory for one run; afterwards it is empty and the old directory current.
class InRunDirectory {
 public:
  InRunDirectory() : previous_(fs::current_path()) {
    // Made at the first run and reused by later ones until the process exits normally.
    static RunDirectory directory;
    path_ = directory.path();
    fs::current_path(path_);
  }
  ~InRunDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, ignored)) {
      fs::remove_all(entry.path(), ignored);
    }
  }
  InRunDirectory(const InRunDirectory&) = delete;
  InRunDirectory& operator=(const InRunDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path previous_;
  fs::path path_;
};

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void checkScreen(const Screen& screen) {
  check(screen.cursorRow() >= 1 && screen.cursorRow() <= kScreenRows, "cursor row on the screen");
  check(screen.cursorColumn() >= 1 && screen.cursorColumn() <= kScreenColumns + 1,
        "cursor column on the screen");
}

// Every record a log holds ends in CR LF, and no run leaves an end mark in it.
void checkLog(const std::string& bytes) {
  check(bytes.find('\x1a') == std::string::npos, "no end mark written to a log");
  // bytesOf gives an empty string for a file it cannot open, so a missing log passes like an empty
  // one.
  check(bytes.empty() || bytes.ends_with("\r\n"), "a log ends with a whole record");
}

}  // namespace

// Members are initialised in the order the header declares them, not the order written here:
// trace_ must come before console_ and music_, and program last, since it is built from the
// others.
FuzzProgram::FuzzProgram(std::vector<Key> keys, Sound sound)
    : backend_(std::move(keys)),
      console_(backend_, &trace_),
      clock_(ClockReading{1994, 2, 1, 13, 45, 0, 0}),
      system_(clock_, runner_, trace_, {"PATH=/usr/bin:/bin", "COMSPEC=/bin/sh"}, {}),
      music_(musicFor(sound, trace_)),
      program{{console_, files_, system_, *music_, trace_}, {}, &dispatcher()} {}

// With six scripts a first byte 'a' (97) picks index 97 % 6 = 1, the second script. Empty bytes or
// no scripts give no keys and leave the input whole, which also avoids a remainder by zero. `rest`
// is a view into `bytes`, so the caller's buffer must outlive it.
KeyedInput takeKeyScript(std::string_view bytes, std::span<const std::string_view> scripts) {
  if (bytes.empty() || scripts.empty()) return {{}, bytes};
  std::string_view script = scripts[static_cast<unsigned char>(bytes[0]) % scripts.size()];
  KeyScript parsed = parseKeyScript(script);
  check(parsed.error.empty(), "the target's key scripts are understood");
  return {parsed.keys, bytes.substr(1)};
}

void runInDirectory(std::span<const FileBytes> files,
                    const std::function<void(const std::filesystem::path&)>& body) {
  // Its destructor clears the directory even when a write or `body` throws.
  InRunDirectory directory;
  for (const FileBytes& file : files) writeBytes(directory.path() / file.name, file.bytes);
  body(directory.path());
}

void runOnProgram(const std::vector<Key>& keys, std::string_view fileName,
                  std::string_view fileBytes, ProgramOperation operation, Sound sound) {
  const FileBytes files[] = {{fileName, fileBytes}};
  runInDirectory(files, [&](const fs::path& directory) {
    FuzzProgram fuzz(keys, sound);
    Program& program = fuzz.program;
    // Two levels are needed because a ProgramEnd thrown by stopWithError inside a handler is not
    // caught by the handlers beside it, only by the outer try. Exceptions of other types leave
    // runOnProgram.
    try {
      try {
        program.files.openForAppending("USER.DAT", kActivityLogChannel);
        program.files.openForAppending("U-NOTES.DAT", kNotesLogChannel);
        operation(program);
      } catch (const FatalError& error) {
        stopWithError(program, error);
      } catch (const std::bad_alloc&) {
        stopWithError(program, FatalError{std::string(kOutOfMemory), false, {}});
      }
    } catch (const ProgramEnd&) {
      // Every way out of the program ends here, as it does at the entry point.
    }
    checkScreen(program.console.screen());
    program.music.stop();
    program.files.flushAll();
    try {
      program.files.closeAll();
    } catch (const FatalError&) {
      check(false, "the logs close");
    }
    // Read only after closeAll, so that buffered records are in the files, and by full path, since
    // the operation may have changed the current directory.
    checkLog(bytesOf(directory / "USER.DAT"));
    checkLog(bytesOf(directory / "U-NOTES.DAT"));
  });
}

}  // namespace coursh::fuzz
