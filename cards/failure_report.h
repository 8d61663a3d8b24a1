#pragma once
// Telling the user that a card-store operation failed, and what is kept.

#include <filesystem>
#include <string>
#include <vector>

namespace vantro {

class Console;
struct FileStatus;

// Prints `lines` (CP932) one to a row from the row after the cursor, each row cleared to its
// end so that nothing of the screen below shows through, then the confirmation prompt, and
// waits for a key.
void report_failure(Console& console, const std::vector<std::string>& lines);

// The message of a work file or score file that cannot be opened, naming it by its path,
// and the reason on a line of its own.
std::string cannot_open_message(const std::filesystem::path& path, int error);

// The indented line that gives the reason for an errno value (or kFileTooShort ...).
std::string reason_line(int error);

// The two lines that say which work file failed, in which step, and why.
std::vector<std::string> work_file_failure_lines(const FileStatus& status);

}  // namespace vantro
