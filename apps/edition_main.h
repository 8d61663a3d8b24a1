#pragma once
// The main() of each program: its command line, then the program on the user's terminal.

namespace vantro {

struct Edition;

int edition_main(const Edition& edition, int argc, char** argv);

}  // namespace vantro
