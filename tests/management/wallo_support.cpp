/*
 * Fills the global module tables straight from code, so a test can run the reading of
 * "water_allocation.wro" without the other input files. SetUp has to come first, because it resets
 * every module. The builders then set an object count and size the tables that belong to it, and
 * read_wro or a copied fixture supplies the text to read. The tables outlive a test object, so
 * TearDown resets them again, and a test that loops over cases calls TearDown and SetUp between
 * them.
 */
#include "management/wallo_support.h"

#include <filesystem>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/recall_module.h"
#include "karstel/framework/karstel_reset.h"
#include "management/decision_table_module.h"
#include "management/water_allocation.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace wallo_test {

void WalloProject::SetUp() {
  // The folder comes first: "diagnostics.out" is opened by a bare name and lands in whatever
  // folder is current.
  folder_.emplace(std::string(), true);
  reset_all_modules();
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::wlist(plat::DIAGNOSTICS_UNIT, "DIAGNOSTICS.OUT FILE");
  // The date fields must agree: 2020 is a leap year, so 31 + 29 + 31 = 91 days precede April and
  // day 100 is 9 April.
  auto& t = time_module::sim_time;
  t.yr = 2020;
  t.yr_count = 1;
  t.jday = 100;
  t.mon = 4;
  t.day = 9;
  // The land-use decision table that the tests' HRU demands name, without actions: a demand
  // naming a table that "lum.dtl" lacks stops the reading, and the tests set the irrigation
  // efficiency and runoff share themselves.
  decision_table_module::lum_dtbls.allocate(0, 1);
  decision_table_module::lum_dtbls(1).name = "irr_tbl";
}

void WalloProject::TearDown() {
  // The open units belong to files in the folder, so they are closed before the folder object
  // goes.
  plat::close_all_units();
  folder_.reset();
  reset_all_modules();
  reset_karstel_modules();
}

void WalloProject::hrus(int n, float area) {
  using namespace hru_module;
  object_counts_module::object_counts.hru = n;
  hru.allocate(0, n);
  irrig.allocate(1, n);
  phubase.allocate(1, n, 0.f);
  hru_wet_stor.allocate(1, n);
  soil_module::soil.allocate(0, n);
  plant_module::pcom.allocate(1, n);
  namespace om = organic_mineral_mass_module;
  om::soil1.allocate(1, n);
  om::pl_mass.allocate(1, n);
  om::rsd1.allocate(1, n);
  for (int j = 1; j <= n; ++j) {
    hru(j).area_ha = area;
    om::soil1(j).mn.allocate(1, 1);
    om::soil1(j).mp.allocate(1, 1);
    om::soil1(j).hsta.allocate(1, 1);
    om::pl_mass(j).tot.allocate(1, 1);
    om::rsd1(j).tot.allocate(1, 1);
    // npl and the bounds of status go together: one plant, one status record.
    plant_module::pcom(j).npl = 1;
    plant_module::pcom(j).status.allocate(1, 1);
  }
}

void WalloProject::channels(int n) {
  auto& oc = object_counts_module::object_counts;
  oc.chandeg = n;
  oc.first_chandeg = 1;
  oc.objs = n;
  objects_module::spatial_object.allocate(1, n);
  vk_channel_module::vk_channel_records_ensure(n);
  for (int c = 1; c <= n; ++c) {
    // The channels are the only spatial objects, so obj_no (channel to object) and num (object to
    // channel) are the same number.
    vk_channel_module::vk_ch(c).obj_no = c;
    objects_module::spatial_object(c).itype = objects_module::OBJ_CHANDEG;
    objects_module::spatial_object(c).num = c;
  }
}

void WalloProject::reservoirs(int n, float pvol) {
  using namespace reservoir_module;
  object_counts_module::object_counts.res = n;
  res_stor.allocate(0, n);
  res_ob.allocate(0, n);
  for (int r = 1; r <= n; ++r) res_ob(r).pvol = pvol;
}

// Depth and store are set independently; neither is worked out from the other or from sp_yld.
void WalloProject::aquifers(int n, float area, float sp_yld, float dep_wt, float stor) {
  using namespace aquifer_module;
  object_counts_module::object_counts.aqu = n;
  aqu_d.allocate(1, n);
  aqu_fct.allocate(1, n);
  aqu_prm.allocate(1, n);
  for (int a = 1; a <= n; ++a) {
    aqu_fct(a).area_ha = area;
    aqu_prm(a).sp_yld = sp_yld;
    aqu_d(a).dep_wt = dep_wt;
    aqu_d(a).stor = stor;
  }
}

void WalloProject::recalls(int n, float flo) {
  using namespace recall_module;
  object_counts_module::object_counts.recall = n;
  recall.allocate(0, n);
  for (int r = 1; r <= n; ++r) {
    // Demands find a series by this name: "rec1" for the first, "rec2" for the second.
    recall(r).name = "rec" + std::to_string(r);
    recall(r).time_code = 1;
    // With 366 rows, the last day of a leap year such as 2020 has a value too.
    recall(r).series.allocate(1, 366, 1, 1);
    for (int d = 1; d <= 366; ++d) recall(r).series(d, 1).flo = flo;
  }
}

void WalloProject::read_wro(const std::string& text) {
  folder_->put("water_allocation.wro", text);
  water_allocation_wro_read();
}

void WalloProject::copy_fixture(const std::string& name) const {
  // The source path comes from PLOV_SOURCE_DIR because the current folder is the project folder,
  // not the source tree.
  std::filesystem::copy_file(std::filesystem::path(PLOV_SOURCE_DIR) / "tests" / "fixtures" / "wallo" / name,
                             folder_->path() / name, std::filesystem::copy_options::overwrite_existing);
}

std::string WalloProject::diagnostics() const {
  // The text is read back through the folder, so what the unit still buffers must be written out
  // first.
  plat::flush_unit(plat::DIAGNOSTICS_UNIT);
  const std::string all = folder_->get("diagnostics.out");
  auto nl = all.find('\n');
  // A file holding just the heading gives an empty string, which is what tests compare with when
  // they expect no messages.
  return nl == std::string::npos ? std::string() : all.substr(nl + 1);
}

}  // namespace wallo_test
