// Openers of the salt-ion output tables, and the heading records they write: the column names
// are built from the simulated salt-ion list.
#pragma once

#include <string>
#include <vector>

void open_salt_outputs();

namespace salt_files {

// The families of salt tables, in the order they are opened.
enum Family { basin, hru, aquifer, channel, reservoir, rout_unit, wetland };

// The heading blocks of one table: the text lines (title to column names) and the csv lines.
std::vector<std::string> text_heading(Family f, int period);
std::vector<std::string> csv_heading(Family f);

// The text unit of a family's period (0 day .. 3 average annual) and its csv twin.
int txt_unit(Family f, int period);
int csv_unit(Family f, int period);

}  // namespace salt_files
