#include "console/speech.h"

#include "console/console.h"
#include "platform/spoken_text.h"

namespace vantro {

void say_english(Console& console, std::string_view item) {
  // Most users have speech off: the item is not converted for nobody to hear.
  if (!console.machine().speech_on() || spoken_text(item).empty()) return;
  console.machine().speech_say(item);
}

void stop_saying(Console& console) { console.machine().speech_stop(); }

}  // namespace vantro
