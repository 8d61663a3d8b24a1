#include "apps/edition_main.h"
#include "editions/palm/palm_edition.h"

int main(int argc, char** argv) { return vantro::edition_main(vantro::palm_edition(), argc, argv); }
