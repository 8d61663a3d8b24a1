#pragma once
// The score file of the chosen deck on disk, read over and written from the record the
// context keeps for the whole run.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantro {

struct Context;

// The deck's score file (any case) in the current directory.
std::filesystem::path score_file_path(const Context& ctx);

// Makes the new score file when none exists, with the record built in ctx.score_record and
// stamped with the current calendar time. False when there is no usable score file: it could
// not be made or cannot be read, and the user has been told why. The game can go on either
// way; nothing that was in the file is lost.
bool ensure_score_file(Context& ctx);

// The most of a score file that is read: a record with anything appended to it, up to this.
inline constexpr std::size_t kScoreFileLimit = 1 << 20;

// What reading the score file found.
struct ScoreFileRead {
  bool exists = false;
  // 0 when the file may be replaced by the record; else why not: it cannot be read (its
  // errno), or it is longer than kScoreFileLimit (kFileWrongSize), so it is no score file.
  int refusal = 0;
  // The bytes after the record in a longer file, which a recording keeps.
  std::string tail;
};

// Reads the score file over ctx.score_record: a short file fills only its start and the rest
// keeps what it held, a longer one gives its first bytes; a file that cannot be read leaves
// the record as it was.
ScoreFileRead read_score_file(Context& ctx);
void read_score_record(Context& ctx);

// Replaces the score file with ctx.score_record whole and then `tail`, atomically. 0 when
// done, else the errno of the step that failed; the file is then as it was.
int write_score_record(Context& ctx, std::string_view tail = {});

// Writes the record over the score file that `found` describes, unless that file is not to be
// replaced. False when nothing was written: the user has been told why and that the file is as
// it was.
bool save_score_record(Context& ctx, const ScoreFileRead& found);

// The best score of the table: rank 1.
std::int32_t high_score(const Context& ctx);

}  // namespace vantro
