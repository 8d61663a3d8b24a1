#pragma once
// The plain text of a field that another flash-card program stores as HTML (Anki's notes, the
// "#html:true" text files, Mnemosyne's export), and text written for such a field.

#include <string>
#include <string_view>
#include <vector>

namespace vantro::deck {

// UTF-8 HTML to UTF-8 text: character references decoded ("&amp;" "&#x3042;" ...), a line break
// (<br>, and the end of a <div>, <p> or <li>) a single space, every other tag and comment
// removed, white space at the ends dropped. A "<" that starts no tag ("a < b") stays, as does a
// reference that names no character.
std::string html_to_text(std::string_view html);

// Whether HTML shows a picture, a sound or a film (an <img>, <audio>, <video>, <object>, <embed>
// or inline <svg> tag), which its text leaves out.
bool html_holds_media(std::string_view html);

// HTML split at each line break it holds ("<br>", in any case, "<br/>" and "<br />" too); the
// parts are still HTML.
std::vector<std::string> html_lines(std::string_view html);

// Text as HTML shows it: "&", "<", ">" and '"' written as references.
std::string text_to_html(std::string_view text);

}  // namespace vantro::deck
