// The Program of the fuzz targets: the headless console, a fixed clock, commands recorded and not
// run, and no tone thread unless a target plays music. runOnProgram runs one operation of the
// program in a directory of the fuzzer's own, with one content file holding the fuzzer's bytes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/program_state.h"
#include "services/console/headless_backend.h"
#include "support/test_program.h"

namespace coursh::fuzz {

enum class Sound { Nothing, Recorded };

class FuzzProgram {
 public:
  explicit FuzzProgram(std::vector<Key> keys = {}, Sound sound = Sound::Nothing);
  FuzzProgram(const FuzzProgram&) = delete;
  FuzzProgram& operator=(const FuzzProgram&) = delete;

 private:
  HeadlessBackend backend_;
  Trace trace_;
  Console console_;
  TextFiles files_;
  FixedClock clock_;
  testing::RecordingRunner runner_;
  System system_;
  std::unique_ptr<Music> music_;

 public:
  Program program;
};

struct KeyedInput {
  std::vector<Key> keys;
  std::string_view rest;
};

// The first byte picks one of `scripts` (key tokens as --keys takes them); the rest is the file.
KeyedInput takeKeyScript(std::string_view bytes, std::span<const std::string_view> scripts);

struct FileBytes {
  std::string_view name;
  std::string_view bytes;
};

// Writes the files into this process's run directory, runs `body` there (given the directory),
// and empties the directory afterwards, whatever `body` changed the current directory to.
void runInDirectory(std::span<const FileBytes> files,
                    const std::function<void(const std::filesystem::path&)>& body);

using ProgramOperation = void (*)(Program&);

// Writes `fileBytes` to `fileName`, opens both logs as start-up does and runs `operation` until
// it returns or the program ends, a fatal error going on to the fatal error display. Then checks
// what must hold after any run: the cursor on the screen, the logs closed and whole.
void runOnProgram(const std::vector<Key>& keys, std::string_view fileName,
                  std::string_view fileBytes, ProgramOperation operation,
                  Sound sound = Sound::Nothing);

}  // namespace coursh::fuzz
