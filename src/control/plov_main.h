// Program entry: set-up sequence, time loop, completion.
#pragma once


// Runs the whole simulation and ends the program through a normal stop.
[[noreturn]] void plov_main();
