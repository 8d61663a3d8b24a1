#include "deck_tool/sqlite/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "deck_tool/model/deck_error.h"
#include "deck_tool/sqlite/unicase_collation.h"

namespace vantro::deck::sqlite {

namespace {

// A field of a note is text of a few lines; an Anki field far longer is no vocabulary.
constexpr int kLongestValue = 16 << 20;

// The file header's offsets of the versions that say a database is in WAL mode; a database
// read from memory has no WAL file beside it, so it is read as a file in rollback mode.
constexpr std::size_t kWriteVersionOffset = 18;
constexpr std::size_t kReadVersionOffset = 19;
constexpr std::size_t kHeaderSize = 100;
constexpr std::string_view kMagic{"SQLite format 3\0", 16};

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw DeckError(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// Anki's schema orders names by this collation; without it SQLite refuses their indexes.
void take_unicase_collation(sqlite3* db) {
  if (register_unicase_collation(db) != SQLITE_OK) {
    throw DeckError(std::string("SQLite cannot take the collation of Anki's names: ") +
                    sqlite3_errmsg(db));
  }
}

sqlite3* open_memory() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw DeckError("SQLite cannot open a database in memory: " + message);
  }
  try {
    take_unicase_collation(db);
  } catch (const DeckError&) {
    sqlite3_close(db);
    throw;
  }
  return db;
}

// What the SQLite manual advises for a database file from anywhere.
void harden(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLongestValue);
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
}

// What SQLite says when a database uses something it does not have, rather than damage: a
// collation or function the writer registered, a module, a table option of a newer SQLite.
constexpr std::string_view kNotUnderstood[] = {
    "no such collation sequence", "no such function", "unknown function", "no such module",
    "unknown table option",
};

bool not_understood(std::string_view message) {
  return std::any_of(std::begin(kNotUnderstood), std::end(kNotUnderstood),
                     [&](std::string_view phrase) { return message.find(phrase) != message.npos; });
}

// Why SQLite refused the database: damage, or something it does not know.
DeckError refusal(sqlite3* db) {
  if (sqlite3_errcode(db) == SQLITE_NOMEM) {
    return DeckError("the collection does not fit in memory");
  }
  const std::string message = sqlite3_errmsg(db);
  if (not_understood(message)) {
    return DeckError("the collection needs what this SQLite does not know: " + message);
  }
  return DeckError("the collection's database is damaged (" + message + ")");
}

void check_integrity(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  int result = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr);
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> check(raw, sqlite3_finalize);
  if (result == SQLITE_OK) result = sqlite3_step(raw);
  if (result != SQLITE_ROW) throw refusal(db);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  std::string verdict = text != nullptr ? text : "";
  std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one line for the user
  if (verdict != "ok") throw DeckError("the collection's database is damaged (" + verdict + ")");
}

}  // namespace

void Database::Close::operator()(sqlite3* db) const { sqlite3_close(db); }

Database Database::empty() { return Database(open_memory()); }

Database Database::from_bytes(std::string_view bytes) {
  Database database(open_memory());
  sqlite3* db = database.get();
  harden(db);

  if (bytes.size() < kHeaderSize || !bytes.starts_with(kMagic)) {
    throw DeckError("the collection is no SQLite database");
  }
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (copy == nullptr) throw DeckError("the collection does not fit in memory");
  std::memcpy(copy, bytes.data(), bytes.size());
  if (copy[kWriteVersionOffset] == 2 && copy[kReadVersionOffset] == 2) {
    copy[kWriteVersionOffset] = 1;
    copy[kReadVersionOffset] = 1;
  }
  if (sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                          static_cast<sqlite3_int64>(bytes.size()),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
      SQLITE_OK) {
    fail(db, "the collection is no SQLite database");
  }
  if (sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw refusal(db);
  }
  check_integrity(db);
  return database;
}

void Database::execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message != nullptr ? message : sqlite3_errmsg(db_.get());
    sqlite3_free(message);
    throw DeckError("SQLite: " + text);
  }
}

bool Database::has_table(const char* name) {
  Statement query(*this, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?");
  query.bind(1, std::string_view(name));
  return query.step();
}

std::string Database::serialize() {
  sqlite3_int64 size = 0;
  unsigned char* data = sqlite3_serialize(db_.get(), "main", &size, 0);
  if (data == nullptr) fail(db_.get(), "SQLite cannot write the collection");
  std::string bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  sqlite3_free(data);
  return bytes;
}

void Statement::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Statement::Statement(Database& db, const char* sql) : db_(db) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    if (not_understood(sqlite3_errmsg(db.get()))) throw refusal(db.get());
    fail(db.get(), "the collection is not as Anki writes it");
  }
  statement_.reset(statement);
}

Statement& Statement::bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(statement_.get(), index, value) != SQLITE_OK) {
    fail(db_.get(), "SQLite");
  }
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  if (sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK) {
    fail(db_.get(), "SQLite");
  }
  return *this;
}

int Statement::parameter(const char* name) const {
  const int index = sqlite3_bind_parameter_index(statement_.get(), name);
  if (index == 0) throw DeckError(std::string("SQLite: no parameter ") + name);
  return index;
}

Statement& Statement::bind(const char* name, std::int64_t value) {
  return bind(parameter(name), value);
}

Statement& Statement::bind(const char* name, std::string_view text) {
  return bind(parameter(name), text);
}

bool Statement::step() {
  const int result = sqlite3_step(statement_.get());
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  fail(db_.get(), "the collection cannot be read");
}

void Statement::run() {
  const int result = sqlite3_step(statement_.get());
  if (result != SQLITE_DONE) fail(db_.get(), "SQLite cannot write the collection");
  sqlite3_reset(statement_.get());
  sqlite3_clear_bindings(statement_.get());
}

int Statement::column(const char* name) const {
  const int count = sqlite3_column_count(statement_.get());
  for (int i = 0; i < count; ++i) {
    const char* named = sqlite3_column_name(statement_.get(), i);
    // As SQL compares names: Anki's config table declares its column KEY.
    if (named != nullptr && sqlite3_stricmp(named, name) == 0) return i;
  }
  throw DeckError(std::string("SQLite: no column ") + name);
}

std::int64_t Statement::integer(const char* name) const {
  return sqlite3_column_int64(statement_.get(), column(name));
}

bool Statement::is_null(const char* name) const {
  return sqlite3_column_type(statement_.get(), column(name)) == SQLITE_NULL;
}

std::string Statement::text(const char* name) const {
  const int at = column(name);
  // The pointer first, then its size, as SQLite's manual orders the two calls.
  const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_.get(), at));
  const int size = sqlite3_column_bytes(statement_.get(), at);
  if (data == nullptr || size <= 0) return {};
  return {data, static_cast<std::size_t>(size)};
}

namespace {

// A path as a file: URI, every byte but the unreserved ones and "/" escaped, so that no "?" or
// "#" in a file's name can give SQLite a parameter of its own.
std::string file_uri(const std::string& path) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string uri = "file:";
  for (const char c : error ? path : absolute.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kDigits[byte >> 4];
      uri += kDigits[byte & 15];
    }
  }
  return uri + "?mode=ro";
}

}  // namespace

Database Database::open_file(const std::string& path) {
  sqlite3* db = nullptr;
  const int opened =
      sqlite3_open_v2(file_uri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Database database(db);
  if (opened != SQLITE_OK) fail(db, "cannot be opened as a database");
  harden(db);
  take_unicase_collation(db);
  // No busy handler: a database locked for writing is told of at once, not waited for. The one
  // read transaction keeps every query on the same snapshot.
  database.execute("BEGIN");
  const int first =
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if ((first & 0xFF) == SQLITE_BUSY || (first & 0xFF) == SQLITE_LOCKED) {
    throw DeckError(
        "locked: the program that keeps it is writing to it; close that program, then import "
        "again");
  }
  // A journal left by a program stopped in the middle of a write: only a writer can roll it back.
  if (sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK) {
    throw DeckError(
        "the program that keeps it stopped in the middle of writing it: open it in that program "
        "once and close it, then import again");
  }
  if (first != SQLITE_OK) fail(db, "no database SQLite can read");
  if (sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw refusal(db);
  }
  check_integrity(db);
  return database;
}

}  // namespace vantro::deck::sqlite
