// Point-source constituent loads as the basin totals see them: the day's reporting copy of a
// recall object holds the loads that entered its outflow, so a negative series value reports 0.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_support.h"
#include "constituents/recall_cs.h"
#include "constituents/recall_cs_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/recall_module.h"
#include "objects/objects_module.h"
#include "support/test_folder.h"

namespace {

// Recall objects 1 (a daily point-source file) and 2 (a monthly file of incoming water), both
// with a daily water series of 100 m3 for 2001, so no day is a withdrawal.
void mirror_recall_objects() {
  using namespace objects_module;
  spatial_object.allocate(1, 2);
  cs_on.allocate(1, 2, 1);
  object_constituents.allocate(1, 2);
  auto& rec = recall_module::recall;
  rec.allocate(0, 2);
  for (int i = 1; i <= 2; ++i) {
    spatial_object(i).num = i;
    object_constituents(i).hd_cs.allocate(1, 1);
    object_constituents(i).hd_cs(1).cs.allocate(1, 3, 0.f);
    rec(i).time_code = 1;
    rec(i).start_yr = 2001;
    rec(i).end_yr = 2001;
    rec(i).series.allocate(1, 366, 1, 1);
    for (int d = 1; d <= 366; ++d) rec(i).series(d, 1).flo = 100.f;
  }
}

}  // namespace

TEST(MirrorCsRecall, ANegativeLoadIsReportedAsTheNothingThatEntered) {
  test_support::TestFolder dir{{}, true};
  reset_all_modules();
  cs_test::declare_cs();
  time_module::sim_time.yr_start = 2001;
  dir.put("cs_recall.rec", "t\nh\n1 mill 1 mill.dat\n2 inlet 2 inlet.dat\n");
  dir.put("mill.dat",
          "point source mill\n1\nheader\n1 1 1 2001 pt mill 1.5 -2.0 0.25\n2 1 2 2001 pt mill -0.5 0.0 3.0\n");
  dir.put("inlet.dat", "Incoming water from upstream\n1\nheader\n3 3 1 2001 in up -0.1 0.2 -0.3\n");
  cs_recall_rec_read();
  mirror_recall_objects();

  struct Case {
    const char* what;
    int obj, jday, mon;
    float load[3];  // kg entering the outflow, and reported, per constituent
  };
  const Case cases[] = {
      {"daily, second value negative", 1, 1, 1, {1.5f, 0.f, 0.25f}},
      {"daily, first value negative", 1, 2, 1, {0.f, 0.f, 3.f}},
      {"monthly incoming, two values negative", 2, 70, 3, {0.f, 0.2f, 0.f}},
  };
  using namespace recall_cs_module;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& t = time_module::sim_time;
    t.yr = 2001;
    t.yr_count = 1;
    t.jday = c.jday;
    t.mon = c.mon;
    int r = c.obj;
    recall_cs_load(c.obj, r);
    const auto& out = objects_module::object_constituents(c.obj).hd_cs(1).cs;
    const auto& reported = c.obj == 1 ? recall_cs_ps_day(1).cs : recall_cs_in_day(2).cs;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_FLOAT_EQ(out(k), c.load[k - 1]) << "constituent " << k;
      EXPECT_FLOAT_EQ(reported(k), c.load[k - 1]) << "constituent " << k;
    }
  }
  reset_all_modules();
}
