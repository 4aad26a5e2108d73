// The column lines of the "object.prt" files.
#pragma once

#include <string>

namespace object_prt_files {

// The column line of a request's file by its kind code (empty for the kinds without one).
std::string heading(int kind_code);
// The column line of the salt twin (eight ions) or of the other-constituent twin (three
// constituents): fixed names, whatever the names of the run's constituent list.
std::string twin_heading(bool salt);

// Writes the line to the unit when there is one.
void write_heading(int unit, int kind_code);
void write_twin_heading(int unit, bool salt);

}  // namespace object_prt_files
