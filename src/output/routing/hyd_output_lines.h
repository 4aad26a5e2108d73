// The lines of the hydrograph tables: a free-format text line (one blank, integers in 12
// columns, texts as stored, reals in 15 columns with seven significant digits) and its comma
// twin.
#pragma once

#include <string_view>

#include "objects/hydrograph.h"

namespace objects_module {
struct SPATIAL_OBJECT;
}

namespace hyd_output_lines {

// A line of a link table: today's date, the object's name and type, the link (the other
// object's type and number, the hydrograph code, the fraction) and the 18 hydrograph fields;
// text on `unit`, and with csv on the comma line on unit + 4.
void link_line(int unit, bool csv, const objects_module::SPATIAL_OBJECT& o, std::string_view link_type,
               int link_no, std::string_view htyp, float frac, const hydrograph_module::HYDROGRAPH& h);
// A line of a deposition table: today's date, the object's name and type and the 18 fields.
void deposition_line(int unit, bool csv, const objects_module::SPATIAL_OBJECT& o,
                     const hydrograph_module::HYDROGRAPH& h);

}  // namespace hyd_output_lines
