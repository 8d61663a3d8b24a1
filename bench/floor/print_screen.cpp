// The floor of a start-up in a terminal: a program that only prints the screen held in the file
// SCREEN of its folder, and then waits to be ended.

#include <fcntl.h>
#include <unistd.h>

int main() {
  static char screen[1 << 16];
  const int fd = ::open("SCREEN", O_RDONLY);
  const ssize_t size = fd < 0 ? 0 : ::read(fd, screen, sizeof screen);
  if (size > 0 && ::write(STDOUT_FILENO, screen, static_cast<size_t>(size)) != size) return 1;
  ::pause();
  return 0;
}
