#pragma once
// A wrong command line told in the tool's own words rather than its parser's ("At Most 1
// required but received 2" becomes "-o is given more than once").

#include <string>

namespace vantro::deck {

// The user's words for the parser's message `parsed`; the message itself where no rule fits.
std::string usage_wording(const std::string& parsed);

}  // namespace vantro::deck
