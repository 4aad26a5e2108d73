// Program entry: set-up sequence, time loop, completion.
#pragma once

// Runs the whole simulation and ends the program through a normal stop.
[[noreturn]] void plov_main();
// Writes "success.fin" (an empty line and the completion text) in the current folder. False,
// with no "success.fin" left, when it could not be opened or written whole.
bool write_success_file();
