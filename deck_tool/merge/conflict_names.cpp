/*
 * Recognizes a conflict copy by its file name alone, without opening the file. conflict_copies_of
 * walks the folder and hands each name to conflict_copy_maker, which strips the original's name,
 * or its stem and extension, and tries the tag that is left on the rows of kMakers. The pattern
 * functions get the tag by value and eat it from the front, so a pattern that fails halfway leaves
 * the tag whole for the next row.
 */
#include "deck_tool/merge/conflict_names.h"

#include <algorithm>
#include <cctype>

namespace vantro::deck {

namespace {

// Cuts `word` off only when it matches and otherwise leaves `text` alone, so calls can be chained
// with && or tried in turn with ||.
bool take(std::string_view& text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  text.remove_prefix(word.size());
  return true;
}

// Tests all the digits before it removes any. Further digits may follow: "20261221-0935" with a
// count of 8 leaves "-0935", and it is the caller's next step that refuses a ninth digit.
bool take_digits(std::string_view& text, std::size_t count) {
  if (text.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  text.remove_prefix(count);
  return true;
}

// An empty text fails, so that a separator with nothing after it is no match.
bool all_of(std::string_view text, bool (*test)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

// The cast is needed: isdigit has no defined result for a negative char, which a byte of a
// non-ASCII name can be.
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

bool lowered_contains(std::string_view text, std::string_view word) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered.find(word) != std::string::npos;
}

// ".20261221-0935", then "-2" (or ".2") from a second save in the same minute on.
bool ours(std::string_view tag) {
  if (!take(tag, ".") || !take_digits(tag, 8) || !take(tag, "-") || !take_digits(tag, 4)) {
    return false;
  }
  // For ".20261221-0935-2" the rest here is "-2": the hyphen is taken and "2" is all digits. With
  // a bare "-" left, all_of sees an empty text and refuses it.
  return tag.empty() || ((take(tag, "-") || take(tag, ".")) && all_of(tag, is_digit));
}

// ".sync-conflict-20261221-093512-ABCDEFG": the date, the time and the device that made it.
bool syncthing(std::string_view tag) {
  if (!take(tag, ".sync-conflict-") || !take_digits(tag, 8) || !take(tag, "-") ||
      !take_digits(tag, 6)) {
    return false;
  }
  return tag.empty() || (take(tag, "-") && all_of(tag, is_name_char));
}

// " (Taro's conflicted copy 2026-12-21)", " (conflicted copy 2026-12-21 093512)".
bool conflicted_copy(std::string_view tag) {
  return tag.starts_with(" (") && tag.ends_with(")") && lowered_contains(tag, "conflicted copy");
}

// "_conflict-20261221-093512", as older ownCloud clients name them.
bool owncloud(std::string_view tag) {
  return take(tag, "_conflict-") && take_digits(tag, 8) && take(tag, "-") && take_digits(tag, 6) &&
         tag.empty();
}

// " (1)": a second file of one name.
bool numbered(std::string_view tag) {
  // ends_with has made sure of at least the ")" before its length is subtracted, so the size
  // cannot wrap below zero. " ()" leaves no digits and fails.
  return take(tag, " (") && tag.ends_with(")") && all_of(tag.substr(0, tag.size() - 1), is_digit);
}

// "-DESKTOP-ABC123": the name of the computer whose copy lost, at most 15 characters, in the
// capitals Windows shows it in, so that a name of the user's own ("VANTRO-old.HST") is none.
bool is_computer_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool computer_name(std::string_view tag) {
  return take(tag, "-") && tag.size() <= 15 && all_of(tag, is_computer_name_char);
}

struct Maker {
  bool (*matches)(std::string_view tag);
  bool after_extension;  // the tag follows the whole name, not its stem
  std::string_view name;
};

constexpr Maker kMakers[] = {
    {ours, true, "a save of vantro beside a changed file"},
    {syncthing, false, "Syncthing"},
    {conflicted_copy, false, "Dropbox, Nextcloud or ownCloud"},
    {owncloud, false, "ownCloud"},
    {numbered, false, "Google Drive"},
    {computer_name, false, "OneDrive"},
};

}  // namespace

std::optional<std::string_view> conflict_copy_maker(std::string_view name,
                                                    std::string_view original) {
  if (name == original) return std::nullopt;
  const std::size_t dot = original.rfind('.');
  // A dot that starts the name begins no extension, so ".deck" is all stem. Without a dot, rfind
  // gives npos and substr takes the whole name, which leaves the extension empty.
  const std::string_view stem = original.substr(0, dot == 0 ? original.size() : dot);
  const std::string_view extension = original.substr(stem.size());
  for (const Maker& maker : kMakers) {
    std::string_view tag = name;
    if (maker.after_extension) {
      if (!take(tag, original)) continue;
    } else if (!take(tag, stem) || !tag.ends_with(extension)) {
      continue;
    }
    // The extension was looked for after the stem had been taken, so the two cannot overlap. "deck
    // (1).hst" beside "deck.hst" leaves " (1)" here.
    if (!maker.after_extension) tag.remove_suffix(extension.size());
    if (maker.matches(tag)) return maker.name;
  }
  return std::nullopt;
}

std::vector<ConflictCopy> conflict_copies_of(const std::filesystem::path& file) {
  std::vector<ConflictCopy> out;
  const std::filesystem::path folder = file.parent_path();
  const std::string original = file.filename().string();
  std::error_code ec;
  // An error in opening the folder or stepping through it ends the loop quietly, and the copies
  // found so far are returned. An empty parent path means the current directory.
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (const auto maker = conflict_copy_maker(name, original)) {
      // Built from `folder`, not from the iterator's path, so that a file given without a folder
      // yields a bare name and not "./name".
      out.push_back({folder / name, *maker});
    }
  }
  // A directory is listed in no particular order; sorting keeps the result the same from run to
  // run.
  std::sort(out.begin(), out.end(),
            [](const ConflictCopy& a, const ConflictCopy& b) { return a.path < b.path; });
  return out;
}

}  // namespace vantro::deck
