// The plov executable: runs the simulation in the current folder and returns its status.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "control/plov_main.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

// Written without taking memory, when even the message of a stop could not be had.
void write_out_of_memory() {
  static const char text[] = " Not enough memory for the run; its outputs are incomplete\n";
  std::fflush(stdout);
  std::fputs(text, stdout);
  std::fflush(stdout);
}

int run() {
  try {
    try {
      try {
        plov_main();
      } catch (const std::bad_alloc&) {
        // Sizes read from the inputs are checked where they are read; memory that still runs out
        // is reported with the input being taken in, as a stop. The read buffers go first, so
        // that the message and the flush of the outputs find memory.
        plat::release_read_buffers();
        const std::string& file = plat::last_input_opened();
        plat::stop(file.empty() ? std::string("Not enough memory for the run")
                                : "Not enough memory to hold what " + file + " describes");
      }
    } catch (const plat::StopRun& s) {
      // Every end of the run passes here: a normal end reports 0 only when every output was
      // written, a stop on an error never 0.
      plat::flush_all_units();
      return s.status;
    } catch (const std::exception& e) {
      plat::flush_all_units();
      plat::write_line(plat::CONSOLE, std::string(" The run failed: ") + e.what());
      return 1;
    }
  } catch (const std::bad_alloc&) {
    write_out_of_memory();
    return 1;
  }
  plat::flush_all_units();
  return 0;
}

}  // namespace

int main() {
  const int status = run();
  // Every output is flushed by now. The model's records (millions of small lists in a large
  // watershed) are left to the system, which releases them at once instead of one by one.
  std::fflush(nullptr);
  std::_Exit(status);
}
