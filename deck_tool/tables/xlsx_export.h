#pragma once
// A table as a spreadsheet workbook (xlsx) whose every cell is text, so that a spreadsheet
// keeps "007", "1/2", "2025-03-04" and "=HYPERLINK(...)" as they are written rather than as
// numbers, dates or formulas.

#include <optional>
#include <string>
#include <vector>

#include "deck_tool/model/problem.h"

namespace vantro::deck {

struct XlsxExport {
  std::string bytes;
  std::optional<Problem> error;  // when the workbook cannot be made
};

// The first row names the columns.
XlsxExport table_to_xlsx(const std::vector<std::vector<std::string>>& table);

}  // namespace vantro::deck
