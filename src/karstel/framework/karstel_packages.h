// The fixed part of the package table: the file-type key of every slot and whether this system
// builds the package behind it.
#pragma once

#include <string_view>

#include "karstel/framework/karstel_unit_table.h"

// Writes the keys of slots 1 to 64 into the package table (four blanks where a slot has no
// key); slots 65 to 100 hold none.
void set_package_keys();
// Whether this system builds the package behind a slot.
bool package_built(karstel_unit_table::Slot slot);
// Stops the run when the name file NAMEFILE lists a package whose routines are not built yet,
// naming the package and the name file in the listing file and on the screen.
void stop_on_unbuilt_packages(std::string_view NAMEFILE);
