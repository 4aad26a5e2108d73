// The column lines of the "object.prt" files.
#pragma once

#include <string>

#include "constituents/constituent_mass_module.h"

namespace object_prt_files {

// The column line of a request's file by its kind code (empty for the kinds without one).
std::string heading(int kind_code);
// The column line of a salt or other-constituent twin: one column per constituent of the list.
std::string twin_heading(const constituent_mass_module::CONSTITUENT_LIST& list);

// Writes the line to the unit when there is one.
void write_heading(int unit, int kind_code);
void write_twin_heading(int unit, const constituent_mass_module::CONSTITUENT_LIST& list);

}  // namespace object_prt_files
