#pragma once
// The plain text of a field that another flash-card program stores as HTML (Anki's notes, the
// "#html:true" text files, Mnemosyne's export).

#include <string>
#include <string_view>

namespace vantro::deck {

// UTF-8 HTML to UTF-8 text: character references decoded ("&amp;" "&#x3042;" ...), a line break
// (<br>, and the end of a <div>, <p> or <li>) a single space, every other tag and comment
// removed, white space at the ends dropped. A "<" that starts no tag ("a < b") stays, as does a
// reference that names no character.
std::string html_to_text(std::string_view html);

}  // namespace vantro::deck
