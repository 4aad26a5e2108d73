// The program label that every output table carries beside the project name.
#pragma once

#include "platform/fchar.h"

namespace program_module {

inline constexpr const char* prog_label = " PLOV+ Mar 13 2024        RELEASE Rev 2024.61.0";

// Set first thing in the run (blank-filled to 80 characters).
inline plat::Chr<80> prog = "";

inline void reset_program_module() {
  prog = "";
}

}  // namespace program_module
