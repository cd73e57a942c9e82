// What a headless run's music costs: a course whose one menu entry plays a music file of NOTES
// quarter notes, run headless by COURSH. A first run with a trace checks that every note was
// recorded, in order, to the end; the timed run has no trace file, so its figure is the music's
// and not that of writing two lines of trace a note. Prints "NAME VALUE" lines, as run_timed does.
//
// usage: music_notes COURSH [NOTES]    (1000000 notes by default)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A music file line holds at most 32767 bytes and a file 255 lines: these lines of C, quarter
// notes in normal style (175 units of tone, 25 of rest each), hold 8,160,000 notes at most.
constexpr long long kNotesALine = 32'000;
constexpr long long kMostNotes = 255 * kNotesALine;

struct Cost {
  long long wallMicroseconds = 0;
  long long cpuMicroseconds = 0;
  int status = -1;
};

long long microseconds(const timeval& time) {
  return static_cast<long long>(time.tv_sec) * 1'000'000 + time.tv_usec;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void writeCourse(const std::filesystem::path& course, long long notes) {
  writeFile(course / "SUBJECT.DAT", "start,menu,main.mnu\r\n");
  writeFile(course / "main.mnu", "Music\r\nof the spheres\r\nA long tune\r\nmusic,tune.mus\r\n");
  std::ofstream tune(course / "tune.mus", std::ios::binary);
  for (long long left = notes; left > 0; left -= kNotesALine) {
    tune << std::string(static_cast<std::size_t>(std::min(left, kNotesALine)), 'C') << "\r\n";
  }
}

// Runs coursh headless in the course's directory: "a" plays the tune, and the run ends when the
// keys do. Its state directory is the course's, so a run never writes into the home of whoever
// measures.
Cost runHeadless(const std::string& coursh, const std::filesystem::path& course,
                 const std::string& traceFile) {
  std::vector<std::string> words = {coursh, "--keys", "a"};
  if (!traceFile.empty()) words.insert(words.end(), {"--trace", traceFile});
  words.emplace_back("SUBJECT.DAT");
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string state = (course / "state").string();

  Cost cost;
  auto started = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) return cost;
  if (pid == 0) {
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    setenv("HOME", state.c_str(), 1);
    if (chdir(course.c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    std::perror(argv[0]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return cost;
  cost.wallMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
  cost.cpuMicroseconds = microseconds(usage.ru_utime) + microseconds(usage.ru_stime);
  cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return cost;
}

// The notes the trace recorded whole: each a tone and its rest, in order, and then the run's end.
long long recordedNotes(const std::filesystem::path& traceFile) {
  std::ifstream trace(traceFile);
  long long notes = 0;
  bool restDue = false;
  std::string line;
  while (std::getline(trace, line)) {
    if (!restDue && line == "tone 1047 175") {
      restDue = true;
    } else if (restDue && line == "rest 25") {
      restDue = false;
      ++notes;
    } else {
      break;
    }
  }
  if (restDue || line != "end" || std::getline(trace, line)) return -1;
  return notes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: music_notes COURSH [NOTES]\n";
    return 2;
  }
  const std::string coursh = std::filesystem::absolute(argv[1]).string();
  const long long notes = argc == 3 ? std::atoll(argv[2]) : 1'000'000;
  if (notes < 1 || notes > kMostNotes) {
    std::cerr << "music_notes: NOTES is 1 to " << kMostNotes << "\n";
    return 2;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "coursh-music-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const std::filesystem::path course = pattern;
  writeCourse(course, notes);

  const std::filesystem::path traceFile = course / "trace.txt";
  Cost traced = runHeadless(coursh, course, traceFile.string());
  long long recorded = recordedNotes(traceFile);
  Cost timed = runHeadless(coursh, course, "");
  std::filesystem::remove_all(course);

  std::printf("notes %lld\n", notes);
  std::printf("recorded %lld\n", recorded);
  std::printf("wall_us %lld\n", timed.wallMicroseconds);
  std::printf("cpu_us %lld\n", timed.cpuMicroseconds);
  std::printf("ns_per_note %lld\n", timed.wallMicroseconds * 1000 / notes);
  std::printf("traced_wall_us %lld\n", traced.wallMicroseconds);
  std::printf("status %d\n", timed.status != 0 ? timed.status : traced.status);
  if (recorded == notes && timed.status == 0 && traced.status == 0) return 0;
  std::cerr << "music_notes: the trace recorded " << recorded << " of " << notes << " notes\n";
  return 1;
}
