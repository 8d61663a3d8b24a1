#pragma once
// Days of the proleptic Gregorian calendar counted from 1970-01-01, as the calendar clock
// counts them, and back: for the test machine's local time and the deck tool's dates.

#include <cstdint>
#include <string>

namespace vantro {

struct CivilDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// a / b rounded down, for times before 1970 too.
std::int64_t floor_div(std::int64_t a, std::int64_t b);

// Days since 1970-01-01, and back.
std::int64_t day_number(const CivilDate& date);
CivilDate civil_date(std::int64_t day_number);

// The date as ISO 8601 writes it: 2026-12-21.
std::string iso_date(const CivilDate& date);

}  // namespace vantro
