// Measures a full-screen program in a real pseudo-terminal of 80x25: it starts the program on the
// pty, feeds it keys from a step script, and prints what the program wrote and the CPU time it
// used, per key, as "NAME.FIELD VALUE" lines. The program is never left waiting on a full pty.
//
// Steps, one a line ("#" starts a comment line):
//   quiet MS          a key counts as handled once the program has written nothing for MS ms (60)
//   settle MS         read until the program has written nothing for MS milliseconds
//   waitfor TEXT      read until TEXT has come since the last waitfor (10 s, then the run fails)
//   send KEYS         write KEYS; \e \r \n \t \s \\ and \xHH are understood
//   key NAME KEYS     send KEYS, read until quiet, and add the bytes and CPU time to counter NAME
//                     (and to the counter "all")
//   repeat N ... end  the steps in between, N times
//   report NAME       NAME.keys, NAME.bytes and NAME.cpu_us, the last two per key of the counter
//   elapsed NAME      NAME.ms: from the start to the last byte the program wrote so far
//   bytes NAME        NAME.bytes: every byte the program wrote so far
//   resize NAME MS COLSxROWS...
//                     a resize storm: the terminal takes each size in turn, MS ms apart, as a
//                     window edge dragged across them; then read until quiet. NAME.bytes and
//                     NAME.cpu_us are what the program wrote and used from the first size on
//   rss NAME          NAME.kb: the program's peak resident set so far; NAME.anon_kb: its own
//                     memory now (not read from files)
//   pss NAME          NAME.pss_kb: the program's proportional set now (shared pages divided among
//                     the processes that share them)
//   idle NAME S       NAME.ticks, NAME.cpu_us and NAME.bytes used while left alone for S seconds
//   exit NAME         waits for the program to end by itself (10 s): NAME.cpu_us, its whole CPU
//                     time from exec to exit, and NAME.ms, the time until it ended
//   log FILE          from here on, copy every byte the program writes into FILE
#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;
constexpr int kDefaultQuietMs = 60;
constexpr std::chrono::seconds kWaitForLimit{10};
constexpr std::size_t kReadChunk = 65536;
constexpr long kEndLimitSeconds = 2;
constexpr std::string_view kAllKeys = "all";
// Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
constexpr int kUserTimeField = 14;
constexpr int kSystemTimeField = 15;

struct Counter {
  long long keys = 0;
  long long bytes = 0;
  long long cpuNs = 0;
};

struct Child {
  pid_t pid = -1;
  int master = -1;
  Clock::time_point started;
  Clock::time_point lastOutput;
  std::string unmatched;  // output since the last waitfor matched
  long long bytes = 0;    // every byte the program wrote
  int quietMs = kDefaultQuietMs;
  std::map<std::string, Counter> counters;
  std::ofstream log;   // every byte written from the "log" step on
  bool ended = false;  // waited for by an "exit" step
};

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "pty_driver: " << message << "\n";
  std::exit(1);
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// CPU time of every thread of the process, in nanoseconds (the first field of each schedstat).
long long cpuNanoseconds(pid_t pid) {
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return 0;
  long long total = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
    long long ns = 0;
    if (in >> ns) total += ns;
  }
  closedir(dir);
  return total;
}

// User and system clock ticks of the whole process, as a tool like top counts them.
long long cpuTicks(pid_t pid) {
  std::string text = readWhole("/proc/" + std::to_string(pid) + "/stat");
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long ticks = 0;
  for (int index = 3; fields >> field && index <= kSystemTimeField; ++index) {
    if (index == kUserTimeField || index == kSystemTimeField) ticks += std::stoll(field);
  }
  return ticks;
}

// A field in kB of a file of /proc/PID: of "status", VmHWM is the peak resident set and RssAnon
// the memory of the process's own (not read from files, not shared); of "smaps_rollup", Pss.
long long procKb(pid_t pid, const std::string& file, const std::string& field) {
  std::istringstream fields(readWhole("/proc/" + std::to_string(pid) + "/" + file));
  std::string line;
  while (std::getline(fields, line)) {
    if (line.starts_with(field + ":")) return std::atoll(line.c_str() + field.size() + 1);
  }
  return 0;
}

// Reads what the program has written, waiting at most `timeoutMs`; false when nothing came.
bool readSome(Child& child, int timeoutMs) {
  pollfd fd{child.master, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  char buffer[kReadChunk];
  ssize_t got = read(child.master, buffer, sizeof buffer);
  if (got <= 0) return false;
  child.lastOutput = Clock::now();
  child.unmatched.append(buffer, static_cast<std::size_t>(got));
  if (child.log.is_open()) child.log.write(buffer, got);
  child.bytes += got;
  return true;
}

// The last of `bytes`, control bytes shown as \xHH, for a message.
std::string printable(const std::string& bytes) {
  constexpr std::size_t kShown = 400;
  std::string shown;
  std::size_t from = bytes.size() > kShown ? bytes.size() - kShown : 0;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= ' ' && byte != 0x7f) {
      shown += static_cast<char>(byte);
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    shown += escaped;
  }
  return shown;
}

void settle(Child& child, int quietMs) {
  while (readSome(child, quietMs)) {
  }
}

void waitFor(Child& child, const std::string& text) {
  auto deadline = Clock::now() + kWaitForLimit;
  std::size_t at = std::string::npos;
  while ((at = child.unmatched.find(text)) == std::string::npos) {
    if (Clock::now() > deadline) {
      fail("the program never wrote \"" + text + "\"; it wrote: " + printable(child.unmatched));
    }
    int status = 0;
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
      settle(child, 0);
      fail("the program ended (status " + std::to_string(WEXITSTATUS(status)) +
           ") before it wrote \"" + text + "\"; it wrote: " + printable(child.unmatched));
    }
    readSome(child, 50);
  }
  child.unmatched.erase(0, at + text.size());
}

std::string unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    char next = text[++i];
    switch (next) {
      case 'e':
        bytes += '\x1b';
        break;
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 't':
        bytes += '\t';
        break;
      case 's':
        bytes += ' ';
        break;
      case 'x':
        bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      default:
        bytes += next;
    }
  }
  return bytes;
}

void send(Child& child, const std::string& keys) {
  std::string bytes = unescape(keys);
  if (write(child.master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    fail("cannot write to the terminal");
  }
}

void measureKey(Child& child, const std::string& name, const std::string& keys) {
  // Whatever came before belongs to no key.
  settle(child, 0);
  long long bytesBefore = child.bytes;
  long long cpuBefore = cpuNanoseconds(child.pid);
  send(child, keys);
  settle(child, child.quietMs);
  long long cpuNs = cpuNanoseconds(child.pid) - cpuBefore;
  // Every key counts under its own name and under "all".
  for (const std::string& counted : {name, std::string(kAllKeys)}) {
    Counter& counter = child.counters[counted];
    counter.keys += 1;
    counter.bytes += child.bytes - bytesBefore;
    counter.cpuNs += cpuNs;
  }
}

// A size "COLSxROWS" of the terminal, as the resize step names it.
winsize terminalSize(const std::string& text) {
  std::size_t times = text.find('x');
  if (times == std::string::npos) fail("a size COLSxROWS was wanted, not \"" + text + "\"");
  winsize size{};
  size.ws_col = static_cast<unsigned short>(std::stoi(text.substr(0, times)));
  size.ws_row = static_cast<unsigned short>(std::stoi(text.substr(times + 1)));
  return size;
}

// Setting the size on the master side signals the program (SIGWINCH), as a terminal window does.
void resizeStorm(Child& child, const std::string& name, int gapMs, const std::string& sizes) {
  settle(child, 0);
  long long bytesBefore = child.bytes;
  long long cpuBefore = cpuNanoseconds(child.pid);
  std::istringstream each(sizes);
  std::string size;
  while (each >> size) {
    winsize wanted = terminalSize(size);
    if (ioctl(child.master, TIOCSWINSZ, &wanted) != 0) fail("cannot resize the terminal");
    auto until = Clock::now() + std::chrono::milliseconds(gapMs);
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
      readSome(child, static_cast<int>(left.count()) + 1);
    }
  }
  settle(child, child.quietMs);
  std::printf("%s.bytes %lld\n", name.c_str(), child.bytes - bytesBefore);
  std::printf("%s.cpu_us %.1f\n", name.c_str(),
              static_cast<double>(cpuNanoseconds(child.pid) - cpuBefore) / 1000.0);
}

void report(const Child& child, const std::string& name) {
  auto found = child.counters.find(name);
  if (found == child.counters.end()) fail("no key was counted as " + name);
  const Counter& counter = found->second;
  double keys = static_cast<double>(counter.keys);
  std::printf("%s.keys %lld\n", name.c_str(), counter.keys);
  std::printf("%s.bytes %.1f\n", name.c_str(), static_cast<double>(counter.bytes) / keys);
  std::printf("%s.cpu_us %.1f\n", name.c_str(), static_cast<double>(counter.cpuNs) / 1000.0 / keys);
}

void idle(Child& child, const std::string& name, int seconds) {
  settle(child, child.quietMs);
  long long ticksBefore = cpuTicks(child.pid);
  long long cpuBefore = cpuNanoseconds(child.pid);
  long long bytesBefore = child.bytes;
  auto until = Clock::now() + std::chrono::seconds(seconds);
  for (auto now = Clock::now(); now < until; now = Clock::now()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    readSome(child, static_cast<int>(left.count()) + 1);
  }
  std::printf("%s.ticks %lld\n", name.c_str(), cpuTicks(child.pid) - ticksBefore);
  std::printf("%s.cpu_us %.1f\n", name.c_str(),
              static_cast<double>(cpuNanoseconds(child.pid) - cpuBefore) / 1000.0);
  std::printf("%s.bytes %lld\n", name.c_str(), child.bytes - bytesBefore);
}

void waitForExit(Child& child, const std::string& name) {
  auto deadline = Clock::now() + kWaitForLimit;
  int status = 0;
  rusage usage{};
  while (wait4(child.pid, &status, WNOHANG, &usage) != child.pid) {
    if (Clock::now() > deadline) fail("the program did not end by itself");
    readSome(child, 20);
  }
  child.ended = true;
  auto ms = std::chrono::duration<double, std::milli>(Clock::now() - child.started);
  const double cpuUs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  std::printf("%s.cpu_us %.0f\n", name.c_str(), cpuUs);
  std::printf("%s.ms %.2f\n", name.c_str(), ms.count());
  std::printf("%s.maxrss_kb %ld\n", name.c_str(), usage.ru_maxrss);
}

Child start(char** command) {
  Child child;
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  child.started = Clock::now();
  child.lastOutput = child.started;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid < 0) fail("forkpty failed");
  if (child.pid == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }
  return child;
}

struct Step {
  std::string verb;
  std::string rest;
};

std::size_t matchingEnd(const std::vector<Step>& steps, std::size_t repeat) {
  int depth = 0;
  for (std::size_t i = repeat; i < steps.size(); ++i) {
    if (steps[i].verb == "repeat") ++depth;
    if (steps[i].verb == "end" && --depth == 0) return i;
  }
  fail("repeat without end");
}

// The first word of `text` and the rest after one blank.
std::pair<std::string, std::string> splitWord(const std::string& text) {
  std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return {text, ""};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

int number(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    fail("a number was wanted, not \"" + text + "\"");
  }
}

void run(Child& child, const std::vector<Step>& steps, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    const Step& step = steps[i];
    auto [name, rest] = splitWord(step.rest);
    if (step.verb == "quiet") {
      child.quietMs = number(step.rest);
    } else if (step.verb == "settle") {
      settle(child, number(step.rest));
    } else if (step.verb == "waitfor") {
      waitFor(child, step.rest);
    } else if (step.verb == "send") {
      send(child, step.rest);
    } else if (step.verb == "key") {
      measureKey(child, name, rest);
    } else if (step.verb == "repeat") {
      std::size_t last = matchingEnd(steps, i);
      int times = number(step.rest);
      for (int n = 0; n < times; ++n) run(child, steps, i + 1, last);
      i = last;
    } else if (step.verb == "report") {
      report(child, step.rest);
    } else if (step.verb == "elapsed") {
      auto ms = std::chrono::duration<double, std::milli>(child.lastOutput - child.started);
      std::printf("%s.ms %.2f\n", step.rest.c_str(), ms.count());
    } else if (step.verb == "bytes") {
      std::printf("%s.bytes %lld\n", step.rest.c_str(), child.bytes);
    } else if (step.verb == "resize") {
      auto [gap, sizes] = splitWord(rest);
      resizeStorm(child, name, number(gap), sizes);
    } else if (step.verb == "rss") {
      std::printf("%s.kb %lld\n", step.rest.c_str(), procKb(child.pid, "status", "VmHWM"));
      std::printf("%s.anon_kb %lld\n", step.rest.c_str(), procKb(child.pid, "status", "RssAnon"));
    } else if (step.verb == "pss") {
      std::printf("%s.pss_kb %lld\n", step.rest.c_str(), procKb(child.pid, "smaps_rollup", "Pss"));
    } else if (step.verb == "exit") {
      waitForExit(child, step.rest);
    } else if (step.verb == "log") {
      child.log.open(step.rest, std::ios::binary);
      if (!child.log) fail("cannot write " + step.rest);
    } else if (step.verb == "idle") {
      idle(child, name, number(rest));
    } else {
      fail("unknown step \"" + step.verb + "\"");
    }
    std::fflush(stdout);
  }
}

std::vector<Step> readScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<Step> steps;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto [verb, rest] = splitWord(line);
    steps.push_back({verb, rest});
  }
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::string(argv[2]) != "--") {
    std::cerr << "usage: pty_driver SCRIPT -- COMMAND [ARGS...]\n";
    return 2;
  }
  std::vector<Step> steps = readScript(argv[1]);
  // SIGCHLD stays pending until the end, where it is waited for; the program gets it unblocked.
  sigset_t childEnded;
  sigemptyset(&childEnded);
  sigaddset(&childEnded, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childEnded, nullptr);
  Child child = start(argv + 3);
  run(child, steps, 0, steps.size());
  if (child.ended) return 0;
  // Hang up, as a closed terminal window would; a program that does not end on it within
  // kEndLimit is killed.
  kill(child.pid, SIGHUP);
  close(child.master);
  timespec limit{kEndLimitSeconds, 0};
  if (sigtimedwait(&childEnded, nullptr, &limit) < 0) kill(child.pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  std::printf("total.maxrss_kb %ld\n", usage.ru_maxrss);
  return 0;
}
