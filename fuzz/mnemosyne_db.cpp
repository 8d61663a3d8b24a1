// Reads arbitrary input as Mnemosyne's database: either the bytes of a database file, or rows
// for the tables Mnemosyne keeps a collection in, so that the fuzzer reaches the reading of
// the cards' values as well as SQLite's reading of a file. Whatever fails must fail with
// DeckError and no deck, and whatever imports must be a deck the drill programs load as it
// is written.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "deck_tool/mnemosyne/database.h"
#include "deck_tool/model/deck_error.h"
#include "deck_tool/sqlite/database.h"
#include "fuzz/imported_deck.h"

namespace {

using vantro::deck::sqlite::Database;
using vantro::deck::sqlite::Statement;

// The tables the reader reads, with the columns it reads.
constexpr const char* kSchema = R"(
create table facts(_id integer primary key);
create table data_for_fact(_fact_id integer, key text, value text);
create table cards(_id integer primary key, card_type_id text, _fact_id integer,
  fact_view_id text, grade integer, next_rep integer, last_rep integer, acq_reps integer,
  ret_reps integer);
create table tags(_id integer primary key, name text);
create table tags_for_card(_card_id integer, _tag_id integer);
create table global_variables(key text, value text);
create table card_types(id text primary key, fact_keys_and_names text);
)";

// A row a line: the table's letter, then its values separated by tabs.
struct Table {
  char letter;
  const char* insert;
};
constexpr Table kTables[] = {
    {'f', "insert or ignore into facts values (?)"},
    {'d', "insert into data_for_fact values (?, ?, ?)"},
    {'c', "insert or ignore into cards values (?, ?, ?, ?, ?, ?, ?, ?, ?)"},
    {'t', "insert or ignore into tags values (?, ?)"},
    {'g', "insert into tags_for_card values (?, ?)"},
    {'y', "insert or ignore into card_types values (?, ?)"},
};

void insert_row(Database& db, std::string_view line) {
  for (const Table& table : kTables) {
    if (line.empty() || line.front() != table.letter) continue;
    Statement insert(db, table.insert);
    const auto columns =
        static_cast<int>(std::count(table.insert, table.insert + std::strlen(table.insert), '?'));
    std::size_t at = line.find('\t');
    for (int column = 1; column <= columns && at != std::string_view::npos; ++column) {
      const std::size_t end = line.find('\t', at + 1);
      const std::string_view value = line.substr(at + 1, end - at - 1);
      std::int64_t number = 0;
      const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), number);
      if (error == std::errc() && stop == value.data() + value.size() && !value.empty()) {
        insert.bind(column, number);
      } else {
        insert.bind(column, value);
      }
      at = end;
    }
    insert.run();
  }
}

}  // namespace

Database rows_database(std::string_view rows) {
  Database db = Database::empty();
  db.execute(kSchema);
  for (std::size_t at = 0; at < rows.size();) {
    std::size_t end = rows.find('\n', at);
    if (end == std::string_view::npos) end = rows.size();
    insert_row(db, rows.substr(at, end - at));
    at = end + 1;
  }
  return db;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the options and the form of the rest.
  vantro::deck::MnemosyneImportOptions options;
  options.replace = (data[0] & 1) != 0;
  options.clip = (data[0] & 2) != 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  vantro::deck::ImportResult result;
  try {
    Database db = (data[0] & 4) != 0 ? Database::from_bytes(input) : rows_database(input);
    if (!vantro::deck::is_mnemosyne_database(db)) return 0;
    result = vantro::deck::import_mnemosyne(db, options);
  } catch (const vantro::deck::DeckError&) {
    return 0;
  }
  (void)vantro::fuzz::checked_import(!result.errors.empty(), result.deck, result.cards);
  return 0;
}
