#include "deck_tool/tool_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "deck_tool/history_check.h"
#include "platform/file_system.h"
#include "platform/files.h"

namespace vantro::deck {

std::string ToolIo::shown(const std::string& path) {
  if (path == "-") return "standard input";
  std::string out;
  for (const char c : path) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  }
  return out;
}

void ToolIo::error(std::string_view text) { err_ << kToolName << ": " << text << "\n"; }

void ToolIo::error(const std::string& path, int line, std::string_view text) {
  err_ << kToolName << ": " << shown(path);
  if (line > 0) err_ << ":" << line;
  err_ << ": " << text << "\n";
}

std::optional<std::string> ToolIo::read_input(const std::string& path, std::size_t limit) {
  if (path == "-") {
    if (env_.input == nullptr) {
      error("no standard input to read");
      return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    while (bytes.size() <= limit && env_.input->read(buffer, sizeof buffer).gcount() > 0) {
      bytes.append(buffer, static_cast<std::size_t>(env_.input->gcount()));
    }
    if (env_.input->bad()) {
      error(path, 0, "cannot be read");
      return std::nullopt;
    }
    if (bytes.size() > limit) {
      error(path, 0, "larger than " + std::to_string(limit / 1024) + " K bytes");
      return std::nullopt;
    }
    return bytes;
  }
  DataFile file = read_data_file(env_.files, path, limit);
  if (file.status == DataFile::Status::too_large) {
    error(path, 0, "larger than " + std::to_string(limit / 1024) + " K bytes");
    return std::nullopt;
  }
  if (const std::optional<std::string> problem = data_file_problem(file)) {
    error(path, 0, *problem);
    return std::nullopt;
  }
  return std::move(file.bytes);
}

std::optional<HistoryReading> ToolIo::read_deck(const std::string& path) {
  std::optional<std::string> bytes;
  if (path == "-") {
    bytes = read_input(path, kHistoryFileLimit);
  } else {
    DataFile file = read_data_file(env_.files, path, kHistoryFileLimit);
    if (const std::optional<std::string> problem = data_file_problem(file)) {
      error(path, 0, *problem);
      return std::nullopt;
    }
    bytes = std::move(file.bytes);
  }
  if (!bytes) return std::nullopt;
  HistoryReading reading = read_history(*bytes, HistoryScan::until_refused);
  bool refused = false;
  bool loses = false;
  for (const DeckMessage& message : describe_history(*bytes, reading)) {
    error(path, message.line, message.text);
    refused = refused || message.refuses;
    loses = loses || !message.refuses;
  }
  if (refused) {
    error(shown(path) + " is no deck the drill programs load");
    return std::nullopt;
  }
  if (loses) {
    error(shown(path) + " is read as the drill programs load it, without the text above");
  }
  return reading;
}

bool ToolIo::write_standard_output(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out_.flush();
  if (!out_) {
    error("standard output cannot be written");
    return false;
  }
  return true;
}

bool ToolIo::write_stream_file(const std::string& path, std::string_view bytes) {
  errno = 0;
  std::ofstream stream(path, std::ios::binary | std::ios::app);
  if (stream) stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (stream) stream.flush();
  const int failure = errno;
  if (!stream) {
    error(path, 0,
          std::string("cannot be written: ") + (failure != 0 ? std::strerror(failure) : "error"));
    return false;
  }
  return true;
}

bool ToolIo::write_output(const std::string& path, std::string_view bytes, bool force) {
  if (path == "-") return write_standard_output(bytes);
  struct stat st {};
  // A terminal, /dev/null or a pipe is written to, not replaced.
  if (::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    return write_stream_file(path, bytes);
  }
  std::error_code ec;
  if (!force && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    error(path, 0, "exists; --force replaces it");
    return false;
  }
  // The name can still be taken while the file is written; the last step then keeps it.
  const Replace replace = force ? Replace::existing : Replace::never;
  if (const int failure = write_file_atomically(env_.files, path, bytes, replace); failure != 0) {
    if (failure == EEXIST && !force) {
      error(path, 0, "exists; --force replaces it");
    } else {
      error(path, 0, std::string("cannot be written: ") + std::strerror(failure));
    }
    return false;
  }
  return true;
}

}  // namespace vantro::deck
