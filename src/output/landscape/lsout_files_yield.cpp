// Crop-yield tables of the HRUs, the harvest log of the hru_lte elements and the basin
// crop-yield files.
#include <string>

#include "control/object_counts_module.h"
#include "output/landscape/landscape_output_files.h"
#include "output/landscape/lsout_files.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace lsout {

namespace {

// The two heading lines of the text crop-yield tables, from column 1.
const std::string CROP_YLD_TXT_HEADING_1 = std::string(76, ' ') + "--YIELD (kg/ha)--";
const std::string CROP_YLD_TXT_HEADING_2 = "  jday   mon   day    yr    unit PLANTNM" + std::string(18, ' ') +
                                           "       MASS          C           N           P";
// The yield's four values (mass, carbon, nitrogen, phosphorus) each get a name, where the single
// name "yield" would stand over four values.
const std::string CROP_YLD_CSV_HEADING = "jday,mon,day,year,unit,plantnm,yield_mass,yield_c,yield_n,yield_p";

const HeadingRecord BASIN_CROP_YLD_HEADER = {"      year",       "     plant_no   ", "plant_name      ",
                                             " harv_area(ha)  ", "  yld(t)        ", " yld(t/ha)      "};

void open_crop_yield_pair(int txt_unit, int csv_unit, const std::string& stem) {
  open_output_file(txt_unit, stem + ".txt");
  plat::write_line(txt_unit, title_line());
  plat::write_line(txt_unit, CROP_YLD_TXT_HEADING_1);
  plat::write_line(txt_unit, CROP_YLD_TXT_HEADING_2);
  list_output_file("CROP", stem + ".txt");
  if (!csv_on()) return;
  open_output_file(csv_unit, stem + ".csv");
  plat::write_line(csv_unit, title_line());
  plat::write_line(csv_unit, CROP_YLD_CSV_HEADING);
  list_output_file("CROP", stem + ".csv");
}

// The units may still hold an input of the gwflow set-up read earlier; it is done with, and
// the table replaces it.
void open_basin_crop_yield(int unit, const char* name) {
  plat::close_unit(unit);
  open_output_file(unit, name);
  plat::write_line(unit, title_line());
  plat::write_line(unit, heading_line(BASIN_CROP_YLD_HEADER, TableForm::txt));
  list_output_file("BASIN_CROP_YLD", name);
}

}  // namespace

// The yearly table with "y" or "b", the average-annual one with "a" or "b"; no object count
// takes part.
void open_crop_yield_tables() {
  const char code = basin_module::basin_print_codes.crop_yield.c[0];
  if (code == 'y' || code == 'b') open_crop_yield_pair(plat::CROP_YLD_YR_UNIT, plat::CROP_YLD_YR_CSV_UNIT, "crop_yld_yr");
  if (code == 'a' || code == 'b') open_crop_yield_pair(plat::CROP_YLD_AA_UNIT, plat::CROP_YLD_AA_CSV_UNIT, "crop_yld_aa");
}

}  // namespace lsout

// The harvest log of the hru_lte elements (no heading line) under the management-output code,
// then the basin crop-yield files whenever HRUs exist.
void open_yield_outputs() {
  using namespace lsout;
  if (basin_module::print_on(basin_module::basin_print_codes.mgt_out)) {
    open_output_file(plat::YIELD_OUT_UNIT, "yield.out");
    list_output_file("YLD", "yield.out");
    if (csv_on()) {
      open_output_file(plat::YIELD_CSV_UNIT, "yield.csv");
      list_output_file("YLD", "yield.csv", 24);
    }
  }
  if (object_counts_module::object_counts.hru <= 0) return;
  open_basin_crop_yield(plat::BASIN_CROP_YLD_YR_UNIT, "basin_crop_yld_yr.txt");
  open_basin_crop_yield(plat::BASIN_CROP_YLD_AA_UNIT, "basin_crop_yld_aa.txt");
}
