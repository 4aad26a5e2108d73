// The bed thicknesses of "gwflow.wetland": the groundwater-wetland exchange divides by them.
#include <gtest/gtest.h>

#include "control/module_reset.h"
#include "gwflow/gwflow_module.h"
#include "input/basin_module.h"
#include "input/wetland_read.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

TEST(GwflowWetland, BedThicknessOfZeroOrBelowStopsNamingTheLine) {
  test_support::TestFolder dir({}, true);
  reset_all_modules();
  dir.put("hydrology.wet", "hydrology.wet\nname psa pdep esa edep k evrsv\nwet1 0.1 10 0.2 20 0.5 0.6 1 1 1 0.5\n");
  dir.put("gwflow.wetland", "a\nb\nc\nd\ne\n1 0.0\n");
  plat::open_unit(plat::LOG_UNIT, "simulation.out", plat::output_options());
  plat::open_unit(gwflow_module::GWFLOW_RECORD_UNIT, "gwflow_record", plat::output_options());
  basin_module::basin_codes.gwflow_on = 1;
  gwflow_module::gw_control.wetl_flag = 1;
  // The thicknesses start above 0, so the 0.000000 in the message can only come from the file.
  gwflow_module::wetl_bed_thk.allocate(1, 2, 0.25f);
  EXPECT_EQ(test_support::stop_status([] { read_hydrology_wet(); }), 1);
  // The stop message is looked for in the file opened on LOG_UNIT, so that unit must be open
  // before the reader runs.
  EXPECT_NE(dir.get("simulation.out").find("gwflow.wetland line 6: bed thickness 0.000000 of wetland-hydrology record 1 "
                                           "must be above 0"),
            std::string::npos);
  // The flags set above are global and would otherwise carry over into later tests.
  reset_all_modules();
}
