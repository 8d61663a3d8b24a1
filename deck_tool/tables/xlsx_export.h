#pragma once
// A table as a spreadsheet workbook (xlsx) whose every cell is text, so that a spreadsheet
// keeps "007", "1/2", "2025-03-04" and "=HYPERLINK(...)" as they are written rather than as
// numbers, dates or formulas.

#include <optional>
#include <string>
#include <vector>

namespace vantro::deck {

struct XlsxExport {
  std::string bytes;
  std::string error;  // empty when the workbook was made
};

// The first row names the columns.
XlsxExport table_to_xlsx(const std::vector<std::vector<std::string>>& table);

}  // namespace vantro::deck
