// Set-up of the KV4N transport model: switch-on, the name file and package files, the
// basic-transport header with the run summary, the allocation of the transport arrays, and the
// input helpers every KV4N reader uses.
#pragma once

#include <string>
#include <string_view>

namespace plat {
class ListReader;
}

// Switches the transport model on when "karstel_zt.nam" exists in the working folder and runs
// its set-up; leaves it off otherwise. Runs after the groundwater model's set-up.
void kv4n_initialize();

void KV4N_READ_DRIVER();
void KV4N_OPEN_FILES();
void KV4N_BTN_HEADER();
void KV4N_ALLOCATE();

// Input helpers. A failed read stops the run naming the file, the line and what was read.
[[noreturn]] void kv4n_input_stop(int unit, std::string_view problem);
// Ends the read statement and stops when it failed or met the end of the file.
void kv4n_read_done(plat::ListReader& rd, int unit, std::string_view what);
// Reads a heading record (its first word) and discards it.
void kv4n_read_heading(int unit, std::string_view what);
// Reads the values of one per-layer array record: the control pair LAYREAD, LAYCONST and, when
// LAYREAD is not 0, the n values; a LAYREAD of 0 fills them with LAYCONST.
void kv4n_read_layer(int unit, float* values, int n, std::string_view what);
