/*
 * Test fixtures that fill the program's global module records, so that channel routines can run on
 * small known inputs. A ChannelProject resets those globals, and its connection files must be put
 * before connect reads them. The free functions write such file text or set up single reaches
 * directly in the same globals, without resetting anything themselves.
 */
#include "channel_support.h"

#include <algorithm>
#include <sstream>

#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/vk_channel_module.h"

namespace channel_test {

ChannelProject::ChannelProject(int chandeg, int outlets, int cha) : folder_({}, true) {
  reset_all_modules();
  auto& t = time_module::sim_time;
  t.yr_start = t.yr_end = t.yr = 2000;
  t.nbyr = 1;
  t.step = 1;
  // Minutes per step: step times dtm stays at 1440, one day, as with the 24 steps of 60 in
  // hourly_reach_3km.
  t.dtm = 1440.0f;
  t.day_start = t.jday = t.mon = t.day = t.yr_count = 1;
  basin_module::basin_parameters.subday_days = 2;
  plat::open_unit(9001, "diagnostics.out", plat::output_options());
  plat::open_unit(9004, "area_calc.out", plat::output_options());
  test_support::set_object_tables({.cha = cha, .outlet = outlets, .chandeg = chandeg});
}

// Closes both units while the folder still exists, since folder_ is destroyed only after this body
// has run.
ChannelProject::~ChannelProject() {
  plat::close_unit(9001);
  plat::close_unit(9004);
  reset_all_modules();
}

// Const only towards the fixture: it changes the global weather and object records. hyd_connect
// runs first because the loop below takes its bounds from the objects.
void ChannelProject::connect(float precip, float pet, float tave) const {
  hyd_connect();
  auto& st = climate_module::wst;
  st.allocate(0, 1);
  st(1).weather.precip = precip;
  st(1).weather.pet = pet;
  st(1).weather.tave = tave;
  auto& so = objects_module::spatial_object;
  for (int i = so.lbound(); i <= so.ubound(); ++i) so(i).wst = 1;
}

std::string con_line(int num, const std::string& name, float area, const std::string& links, int props) {
  std::istringstream in(links);
  std::string word;
  int words = 0;
  while (in >> word) ++words;
  std::ostringstream out;
  // Four words make one link group, so eight words give a count of 2 and empty links give 0;
  // leftover words are written but not counted.
  out << num << " " << name << " " << num << " " << area << " 45.0 -93.0 250.0 " << props << " sta1 0 0 null "
      << words / 4 << " " << links << "\n";
  return out.str();
}

std::string con_file(const std::string& lines) {
  return "connection file written by the tests\n"
         "NUMB NAME GISID AREA LAT LONG ELEV CELL WST CONST OVER RULE SRC_TOT\n" +
         lines;
}

void hourly_reach_3km() {
  auto& t = time_module::sim_time;
  t.step = 24;
  t.dtm = 60.0f;
  // The record must exist before the reference to it is taken.
  vk_channel_module::vk_channel_records_ensure(1);
  auto& ch = vk_channel_module::vk_ch(1);
  ch.chw = 6.0f;
  ch.chd = 1.0f;
  ch.chs = 0.001f;
  ch.chl = 3.0f;
  ch.chn = 0.04f;
  ch.chss = 2.0f;
  ch.fps = 0.001f;
  ch.fpn = 0.1f;
  ch.chk = 0.0f;
}

void hourly_reach_object() {
  climate_module::wst.allocate(0, 1);
  auto& o = objects_module::spatial_object;
  o.allocate(1, 1);
  o(1).num = 1;
  o(1).wst = 1;
  o(1).area_ha = 400.0f;
  o(1).hin_sub.allocate(1, 24, 0.0f);
  o(1).hyd_flo.allocate(1, 2, 1, 24, 0.0f);
}

// Leaves sim_time alone, so steps has to agree with the step count the caller sets there.
void reach_object_800ha(int steps) {
  climate_module::wst.allocate(0, 1);
  climate_module::wst(1).weather.tave = 12.0f;
  auto& so = objects_module::spatial_object;
  so.allocate(1, 1);
  auto& o = so(1);
  o.num = 1;
  o.wst = 1;
  o.area_ha = 800.0f;
  o.rule = "null";
  o.hin_sub.allocate(1, steps, 0.0f);
  o.hyd_flo.allocate(1, 2, 1, steps, 0.0f);
  o.hd.allocate(1, 1);
  o.aux_out.assign(1);
  o.aux_in.assign(1);
  objects_module::cs_on.allocate(1, 1, 0);
  objects_module::object_constituents.allocate(1, 1);
}

// Expects the channel's records to exist already, as after connect.
void set_channel(int ich, float chw, float chd, float chs, float chl, float chn) {
  using namespace vk_channel_module;
  auto& ch = vk_ch(ich);
  ch.chw = chw;
  ch.chd = chd;
  ch.chs = chs;
  ch.chl = chl;
  ch.chn = chn;
  ch.chss = 2.f;
  ch.fps = 0.001f;
  ch.fpn = 0.1f;
  ch.shape_co = 1.2f;
  ch.flood_sedfrac = 0.5f;
  ch.ch_bd = 1.4f;
  ch.ch_clay = 20.f;
  ch.cov = 0.2f;
  ch.d50 = 5.f;
  ch.cherod = 0.0001f;
  ch.chk = 2.f;
  // Channels are numbered consecutively from first_chandeg: if that is 5, channel 3 is object 7.
  ch.obj_no = object_counts_module::object_counts.first_chandeg + ich - 1;
  rating_table_build(ich);
  float z = ch.chss;
  vk_ch_geo(ich).wid_btm = channel_bottom_width(ch.chw, ch.chd, z);
  vk_ch_geo(ich).dep_bf = ch.chd;
  // Read from the rating table, so it must follow rating_table_build.
  ch.ttime_last = rating_tables(ich).point(1).ttime;
}

}  // namespace channel_test
