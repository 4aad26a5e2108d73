#include "output/routing/routing_output_files.h"

#include <string>

#include "output/landscape/lsout_frame.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

// The land-use log: every change of land use, practice or element fractions, always kept. Its
// heading is the title line and one column line; it has no units line.
void open_lu_change_output() {
  const int u = plat::LU_CHANGE_OUT_UNIT;
  lsout::open_output_file(u, "lu_change_out.txt");
  plat::write_line(u, lsout::title_line());
  const lsout::HeadingRecord columns = {"         hru", "       year", "         mon",      "         day",
                                        "     operation", "   lu_before", "         lu_after"};
  plat::write_line(u, lsout::heading_line(columns, lsout::TableForm::txt));
  lsout::list_output_file("DTBL", "lu_change_out.txt");
}
