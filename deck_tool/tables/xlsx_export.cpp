#include "deck_tool/tables/xlsx_export.h"

#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vantro::deck {

namespace {

// A folder of its own for the workbook and the library's scratch files, gone when done.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "vantro-xlsx-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The widths of the columns, in characters: the widest cell, within reason.
double width_of(const std::vector<std::vector<std::string>>& table, std::size_t column) {
  std::size_t widest = 6;
  for (const std::vector<std::string>& row : table) {
    if (column < row.size()) widest = std::max(widest, row[column].size() * 2 / 3 + 2);
  }
  return static_cast<double>(std::min<std::size_t>(widest, 40));
}

}  // namespace

XlsxExport table_to_xlsx(const std::vector<std::vector<std::string>>& table) {
  XlsxExport out;
  const ScratchFolder folder;
  if (folder.path().empty()) {
    out.error = refusal(0, "no folder for the workbook's scratch files");
    return out;
  }
  const std::string file = (folder.path() / "deck.xlsx").string();
  std::string scratch = folder.path().string();
  lxw_workbook_options options{};
  options.tmpdir = scratch.data();
  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  if (workbook == nullptr) {
    out.error = refusal(0, "the workbook cannot be made");
    return out;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Deck");
  lxw_format* text = workbook_add_format(workbook);
  format_set_num_format(text, "@");
  lxw_format* heading = workbook_add_format(workbook);
  format_set_num_format(heading, "@");
  format_set_bold(heading);
  lxw_error failure = LXW_NO_ERROR;
  const std::size_t columns = table.empty() ? 0 : table.front().size();
  for (std::size_t c = 0; c < columns; ++c) {
    // Text is also what a cell typed later in the column becomes.
    const auto column = static_cast<lxw_col_t>(c);
    worksheet_set_column(sheet, column, column, width_of(table, c), text);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  for (std::size_t r = 0; r < table.size() && failure == LXW_NO_ERROR; ++r) {
    for (std::size_t c = 0; c < table[r].size() && failure == LXW_NO_ERROR; ++c) {
      failure = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       table[r][c].c_str(), r == 0 ? heading : text);
    }
  }
  const lxw_error closed = workbook_close(workbook);
  if (failure == LXW_NO_ERROR) failure = closed;
  if (failure != LXW_NO_ERROR) {
    out.error = refusal(0, std::string("the workbook cannot be made: ") + lxw_strerror(failure));
    return out;
  }
  std::ifstream made(file, std::ios::binary);
  out.bytes.assign(std::istreambuf_iterator<char>(made), std::istreambuf_iterator<char>());
  if (!made.good() && !made.eof()) {
    out.error = refusal(0, "the workbook cannot be read back");
    out.bytes.clear();
  }
  return out;
}

}  // namespace vantro::deck
