/*
 * Joins a name, the line number when above 0, and the problem's text passed through shown.
 */
#include "deck_tool/model/problem.h"

#include "deck_tool/model/shown_text.h"

namespace vantro::deck {

std::string problem_line(std::string_view name, const Problem& problem) {
  std::string out(name);
  if (problem.line > 0) out += ":" + std::to_string(problem.line);
  return out + ": " + shown(problem.text);
}

}  // namespace vantro::deck
