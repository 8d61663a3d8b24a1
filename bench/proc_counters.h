#pragma once
// What the kernel counts for a running process: its CPU time and how often it has slept and
// been woken.

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::bench {

// CPU seconds (user and system) the running process `pid` has used so far.
inline double cpu_seconds_of(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return 0;
  char buffer[1024] = {};
  const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  std::string_view stat(buffer, got);
  // Fields after the command name in parentheses: state is field 3, utime 14, stime 15.
  stat.remove_prefix(stat.rfind(')') + 2);
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start < stat.size()) {
    const std::size_t end = stat.find(' ', start);
    fields.emplace_back(stat.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (fields.size() < 13) return 0;
  const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Reads the file `name` of each thread of the running process `pid` with `read`.
template <typename Read>
void for_each_thread_file(pid_t pid, const char* name, Read read) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::FILE* file = std::fopen((task.path() / name).c_str(), "r");
    if (file == nullptr) continue;
    read(file);
    std::fclose(file);
  }
}

// Microseconds the running process `pid` has spent on a CPU so far, summed over its threads, as
// the scheduler counts them (to the nanosecond, unlike the CPU times of /proc/<pid>/stat).
inline double run_micros_of(pid_t pid) {
  double total = 0;
  for_each_thread_file(pid, "schedstat", [&](std::FILE* file) {
    unsigned long long nanoseconds = 0;
    if (std::fscanf(file, "%llu", &nanoseconds) == 1) total += static_cast<double>(nanoseconds);
  });
  return total / 1000;
}

// Times the running process `pid` has slept and been woken so far (its voluntary context
// switches, summed over its threads).
inline long wake_ups_of(pid_t pid) {
  long total = 0;
  for_each_thread_file(pid, "status", [&](std::FILE* file) {
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
      const std::string_view text = line;
      constexpr std::string_view kField = "voluntary_ctxt_switches:";
      if (text.starts_with(kField)) total += std::strtol(line + kField.size(), nullptr, 10);
    }
  });
  return total;
}

// The text of /proc/<pid>/<name>, or empty.
inline std::string proc_text(pid_t pid, const char* name) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return {};
  char buffer[1024] = {};
  const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  return std::string(buffer, got);
}

// Bytes the running process `pid` has read so far, from terminals and files.
inline long bytes_read_of(pid_t pid) {
  const std::string io = proc_text(pid, "io");
  constexpr std::string_view kField = "rchar:";
  const std::size_t at = io.find(kField);
  return at == std::string::npos ? 0 : std::strtol(io.c_str() + at + kField.size(), nullptr, 10);
}

// Whether the process `pid` sleeps in a system call that waits for input: read(2), poll(2),
// select(2), pselect6(2) or ppoll(2).
inline bool waits_for_input(pid_t pid) {
  if (proc_text(pid, "wchan") == "0") return false;  // running
  const std::string call = proc_text(pid, "syscall");
  char* end = nullptr;
  const long number = std::strtol(call.c_str(), &end, 10);
  if (end == call.c_str()) return false;
  constexpr long kWaits[] = {0, 7, 23, 270, 271};
  return std::find(std::begin(kWaits), std::end(kWaits), number) != std::end(kWaits);
}

}  // namespace vantro::bench
