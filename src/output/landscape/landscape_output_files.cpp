#include "output/landscape/landscape_output_files.h"

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "output/landscape/lsout_files.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

// Opens and heads every landscape table that "print.prt" asks for, in the order of their lines
// in "files_out.out": the HRU tables, the hru_lte tables, the landscape-unit tables, the basin
// tables and last the crop-yield tables.
void open_landscape_outputs() {
  using namespace lsout;
  const auto& n = object_counts_module::object_counts;
  if (n.hru > 0) {
    open_wb_tables(Level::hru);
    open_nb_tables(Level::hru, day, day);
    open_ncycle_tables();
    open_nb_tables(Level::hru, mon, aa);
    open_hru_carbon_tables();
    open_ls_tables(Level::hru, day, day);
    open_nut_carb_gl_tables();
    open_ls_tables(Level::hru, mon, aa);
    open_pw_tables(Level::hru);
  }
  if (n.hru_lte > 0) {
    open_wb_tables(Level::hru_lte);
    open_ls_tables(Level::hru_lte);
    open_pw_tables(Level::hru_lte);
  }
  if (calibration_module::lsu_count > 0) {
    open_wb_tables(Level::lsunit);
    open_nb_tables(Level::lsunit);
    open_ls_tables(Level::lsunit);
    open_pw_tables(Level::lsunit);
  }
  open_wb_tables(Level::basin);
  open_nb_tables(Level::basin);
  open_ls_tables(Level::basin);
  open_pw_tables(Level::basin);
  open_crop_yield_tables();
}

namespace {

// Heading records of the management log. The units fields are not all as wide as the column
// fields above them.
const lsout::HeadingRecord MGT_HEADER = {
    "        hru ",  "       year ",   "        mon ",     "        day",     " crop/fert/pest", " operation  ",
    "phubase     ",  "   phuplant",    "  soil_water",     "      plant_bioms", "   surf_rsd",    "       soil_no3",
    "      soil_solp", "         op_var", "           var1", "          var2",  "             var3",
    "             var4", "            var5", "            var6", "           var7 "};
const lsout::HeadingRecord MGT_UNITS = {
    "        --- ",  "        --- ",   "        --- ",     "        --- ",    "      ---  ",    "       ---   ",
    "    deg_c",     "           deg_c", "          mm",    "            kg/ha", "      kg/ha",  "          kg/ha",
    "          kg/ha", "          ---  ", "            --- ", "          ---  ", "            --- ",
    "             ---", "             ---", "             ---", "            ---"};

}  // namespace

// The management log: one line per operation of the schedules, decision tables and allocations.
void open_mgt_output() {
  if (!basin_module::print_on(basin_module::basin_print_codes.mgt_out)) return;
  const int u = plat::MGT_OUT_UNIT;
  lsout::open_output_file(u, "mgt_out.txt");
  plat::write_line(u, lsout::title_line());
  plat::write_line(u, lsout::heading_line(MGT_HEADER, lsout::TableForm::txt));
  plat::write_line(u, lsout::heading_line(MGT_UNITS, lsout::TableForm::txt));
  lsout::list_output_file("MGT", "mgt_out.txt");
}
