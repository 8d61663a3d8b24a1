#include "records/review_log_reading.h"

#include <optional>
#include <unordered_map>

namespace vantro {

namespace {

// Sessions as they are read: those still open hold their changes; a closed one only its name.
class SessionBook {
 public:
  void change(const LogLine& line) {
    auto found = index_.find(line.session);
    if (found == index_.end()) {
      found = index_.emplace(std::string(line.session), Entry{sessions_.size(), 0, false}).first;
      sessions_.push_back(OpenSession{std::string(line.session), {}});
    }
    Entry& entry = found->second;
    // A line written twice (a write retried after a failure) is the same change.
    if (entry.closed || line.sequence <= entry.last_sequence) return;
    entry.last_sequence = line.sequence;
    sessions_[entry.index].changes.push_back({line.card, line.before, line.after});
    ++changes_;
  }
  void close(std::string_view session) {
    auto found = index_.find(session);
    if (found == index_.end()) {
      found = index_.emplace(std::string(session), Entry{sessions_.size(), 0, true}).first;
      sessions_.push_back(OpenSession{std::string(session), {}});
    }
    found->second.closed = true;
    sessions_[found->second.index].changes.clear();
    sessions_[found->second.index].changes.shrink_to_fit();
  }
  std::vector<OpenSession> open_sessions() {
    std::vector<OpenSession> open;
    for (OpenSession& session : sessions_) {
      if (!index_.find(session.id)->second.closed) open.push_back(std::move(session));
    }
    return open;
  }
  std::size_t changes() const { return changes_; }

 private:
  struct Entry {
    std::size_t index;
    std::uint32_t last_sequence;
    bool closed;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> index_;
  std::vector<OpenSession> sessions_;
  std::size_t changes_ = 0;
};

// The cards as they are read: each identity's last line, until it is removed.
class CardBook {
 public:
  void card(const LogLine& line) {
    if (!cards_.contains(line.card)) order_.push_back(line.card);
    cards_[line.card] = LoggedCard{line.card, line.line, line.fingerprint};
    if (line.card >= next_) next_ = line.card + 1;
  }
  void removed(std::uint32_t id) { cards_.erase(id); }
  // The cards the log still knows, in the order it first saw them.
  std::vector<LoggedCard> cards() {
    std::vector<LoggedCard> known;
    for (const std::uint32_t id : order_) {
      if (const auto found = cards_.find(id); found != cards_.end()) {
        known.push_back(found->second);
        cards_.erase(found);
      }
    }
    return known;
  }
  // Never one given before, a removed card's included.
  std::uint32_t next_id() const { return next_; }

 private:
  std::unordered_map<std::uint32_t, LoggedCard> cards_;
  std::vector<std::uint32_t> order_;
  std::uint32_t next_ = 1;
};

// The start of a first line a crash cut short while the log was being begun.
bool header_cut_short(std::string_view line) {
  return line.starts_with(kReviewLogFormat) || kReviewLogFormat.starts_with(line);
}

}  // namespace

ReviewLogReading read_review_log(std::string_view bytes) {
  ReviewLogReading reading;
  reading.ends_line = bytes.empty() || bytes.back() == '\n';
  CardBook cards;
  SessionBook sessions;
  bool first = true;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      reading.torn = true;
      reading.torn_header = first && header_cut_short(bytes);
      break;
    }
    const std::optional<LogLine> line = parse_log_line(bytes.substr(0, end));
    if (first && !line && header_cut_short(bytes.substr(0, end))) {
      bytes.remove_prefix(end + 1);
      continue;
    }
    bytes.remove_prefix(end + 1);
    if (first) {
      first = false;
      reading.ours = line && line->kind == LogKind::header && line->version == kReviewLogVersion;
      if (!reading.ours) return reading;
      reading.deck = line->deck;
      continue;
    }
    if (!line) {
      ++reading.damaged;
      continue;
    }
    switch (line->kind) {
      case LogKind::header:
        ++reading.damaged;
        break;
      case LogKind::card:
        cards.card(*line);
        break;
      case LogKind::removed:
        cards.removed(line->card);
        break;
      case LogKind::answer:
      case LogKind::change:
        sessions.change(*line);
        break;
      case LogKind::saved:
      case LogKind::discarded:
      case LogKind::elsewhere:
        sessions.close(line->session);
        break;
    }
  }
  reading.cards = cards.cards();
  reading.next_card = cards.next_id();
  reading.open_sessions = sessions.open_sessions();
  reading.answers = sessions.changes();
  return reading;
}

}  // namespace vantro
