#include "output/routing/routing_output_files.h"

#include <string>

#include "control/object_counts_module.h"
#include "control/program_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

// The land-use log: every change of land use, practice or element fractions, always kept.
void open_lu_change_output() {
  const int u = plat::LU_CHANGE_OUT_UNIT;
  plat::open_unit(u, "lu_change_out.txt", plat::output_options());
  plat::write_line(u, " " + std::string(object_counts_module::project_name.view()) +
                          std::string(program_module::prog.view()));
  plat::write_line(u, "       hru      year       mon       day  operation          lu_before          lu_after");
  plat::write_line(plat::FILES_OUT_UNIT, " LU_CHANGE                 lu_change_out.txt");
}
