#include "output/landscape/landscape_output_files.h"

#include <string>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/program_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

void open_landscape_outputs() {}

// The management log: one line per operation of the schedules and decision tables.
void open_mgt_output() {
  if (!basin_module::print_on(basin_module::basin_print_codes.mgt_out)) return;
  const int u = plat::MGT_OUT_UNIT;
  plat::open_unit(u, "mgt_out.txt", plat::output_options());
  plat::write_line(u, " " + std::string(object_counts_module::project_name.view()) +
                          std::string(program_module::prog.view()));
  plat::write_line(u, "       hru      year       mon       day  crop/fert/pest  operation           phubase"
                      "     phuplant   soil_water  plant_bioms     surf_rsd     soil_no3    soil_solp"
                      "       op_var         var1         var2         var3         var4         var5"
                      "         var6         var7");
  plat::write_line(u, "                                                                                 frac"
                      "         frac           mm        kg/ha        kg/ha        kg/ha        kg/ha");
  plat::write_line(plat::FILES_OUT_UNIT, " MGT                       mgt_out.txt");
}

void open_yield_outputs() {}

void open_carbon_text_outputs() {}
