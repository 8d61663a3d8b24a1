#pragma once
// The cells of a card, as an outside file gives them, made into its two records: the items
// converted to Shift-JIS, the level, reviews, last review and mark read, and every cell a
// card cannot take named with its line.

#include <string>
#include <vector>

#include "deck_tool/model/card_cells.h"
#include "deck_tool/model/deck_builder.h"
#include "deck_tool/model/item_bytes.h"
#include "records/records.h"

namespace vantro::deck {

class CardReader {
 public:
  CardReader(const ImportOptions& options, bool utf8, ImportResult& result)
      : options_(options), utf8_(utf8), result_(result) {}

  // The card into the two records; false when a cell is wrong (its errors listed).
  bool read(const CardCells& cells, HeaderRecord& header, TextRecord& text);

  // An error of the card read last.
  void error(std::string text) { result_.errors.push_back(refusal(line_, std::move(text))); }

 private:
  void note(std::string text) { result_.notes.push_back({line_, std::move(text)}); }
  void item_bytes(std::string_view field);
  std::string item(std::string_view field, Column column,
                   const std::optional<std::string>& recorded);
  void level(std::string_view field, HeaderRecord& header);
  void reviews(std::string_view field, HeaderRecord& header);
  void last_review(std::string_view field, HeaderRecord& header);
  void marked(std::string_view field, HeaderRecord& header);
  void tags(const std::vector<std::string>& tags, HeaderRecord& header);

  const ImportOptions& options_;
  bool utf8_;
  ImportResult& result_;
  int line_ = 0;
  RecordedBytes recorded_;
};

}  // namespace vantro::deck
