#pragma once
// The SQLite databases of Anki packages, held in memory: one made to be written into a package,
// or one read from a package's bytes as outside input.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vantro::deck::sqlite {

// Every failure throws DeckError.
class Database {
 public:
  // An empty database. Every database knows the collation of Anki's names (unicase_collation.h).
  static Database empty();
  // The database file `bytes` hold, opened read-only and without anything a file could make
  // SQLite run (triggers, views, functions of its schema), after an integrity check. A file
  // that uses what this SQLite does not know (a collation, a function, a module) is refused
  // as such, not as damaged.
  static Database from_bytes(std::string_view bytes);

  // Runs statements that return no rows.
  void execute(const char* sql);
  bool has_table(const char* name);
  // The database file as bytes.
  std::string serialize();

  sqlite3* get() const { return db_.get(); }

 private:
  struct Close {
    void operator()(sqlite3* db) const;
  };
  explicit Database(sqlite3* db) : db_(db) {}
  std::unique_ptr<sqlite3, Close> db_;

 public:
  // The database file at `path`, opened read-only where it lies (so that a journal or WAL file
  // of the program that keeps it is honoured) with the defences of from_bytes, and read as one
  // snapshot: a database another program is writing is refused as locked.
  static Database open_file(const std::string& path);
};

class Statement {
 public:
  Statement(Database& db, const char* sql);

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view text);
  // By the parameter's name (":id"): a name the statement does not have is an error.
  Statement& bind(const char* name, std::int64_t value);
  Statement& bind(const char* name, std::string_view text);
  // Runs the statement to its next row: false when there is none.
  bool step();
  // Runs a statement that returns no rows, and readies it to run again.
  void run();

  // The current row's columns by their names in the statement: a plain column's own name
  // ("id"), else what `AS` names (SQLite promises no other name for an expression or a
  // qualified column). A name the statement does not have is an error, so no column can be
  // read in another's place.
  std::int64_t integer(const char* column) const;
  // Text as stored; a blob's bytes, and nothing for NULL.
  std::string text(const char* column) const;
  bool is_null(const char* column) const;

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const;
  };
  int parameter(const char* name) const;
  int column(const char* name) const;
  Database& db_;
  std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

}  // namespace vantro::deck::sqlite
