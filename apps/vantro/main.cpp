#include "apps/edition_main.h"
#include "editions/desktop/desktop_edition.h"

int main(int argc, char** argv) {
  return vantro::edition_main(vantro::desktop_edition(), argc, argv);
}
