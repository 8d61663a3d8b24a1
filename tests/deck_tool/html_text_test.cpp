#include "deck_tool/model/html_text.h"

#include <gtest/gtest.h>

namespace vantro::deck {
namespace {

TEST(HtmlText, DecodesReferencesAndDropsTags) {
  struct Case {
    const char* html;
    const char* text;
  };
  const Case cases[] = {
      {"りんご&amp;なし", "りんご&なし"},
      {"&lt;b&gt; &quot;x&quot; &apos;y&apos;", "<b> \"x\" 'y'"},
      {"&#12354;&#x3044;&#X3046;", "あいう"},
      {"a&nbsp;b&#160;c", "a b c"},  // a deck line holds plain spaces
      {"<b>bold</b> and <span style=\"x\">span</span>", "bold and span"},
      {"one<br>two<br/>three<BR />four", "one two three four"},
      {"<div>first</div><div>second</div>", "first second"},
      {"line\r\nbreak\tand tab", "line break and tab"},  // HTML's own white space folds
      {"a<!-- a note -->b", "ab"},
      {"  <br> padded <br>  ", "padded"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},  // no tag starts at "< "
      {"AT&T &unknown; &#xZZ; &#0; &#xD800; &", "AT&T &unknown; &#xZZ; &#0; &#xD800; &"},
      {"<unclosed", "<unclosed"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(html_to_text(c.html), c.text) << c.html;
}

}  // namespace
}  // namespace vantro::deck
