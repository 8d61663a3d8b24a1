#pragma once
// The temporary file a save is writing, removed when a signal ends the program meanwhile.
// The deck tool, which has no save of its own to finish at a signal, catches the signals that
// end a command-line program (SIGINT, SIGTERM, SIGHUP) for it; the drill programs save at those
// signals instead, after the write in progress.

#include <filesystem>

namespace vantro {

// The temporary being written now; one at a time.
void hold_temporary(const std::filesystem::path& path);
// The temporary has been renamed into place or removed.
void release_temporary();

// From now on SIGINT, SIGTERM and SIGHUP remove the temporary held, then end the program as
// they would have (a signal the program was started ignoring stays ignored).
void remove_temporary_on_signals();

}  // namespace vantro
