// Flood-plain HRU lists. A routing unit on a flood plain stands for the HRUs among its
// elements: each element number is mapped through the routing-unit element table to the
// object it names, and only HRU elements enter the list.
#include "water_bodies/floodplain_lists.h"

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "objects/ru_module.h"
#include "water_bodies/channel_setup.h"
#include "water_bodies/vk_channel_module.h"

namespace {

// Calls add(h) for every HRU that flood-plain element m of fp stands for.
template <class Add>
void each_hru(const vk_channel_module::FLOODPLAIN_PARAMETERS& fp, int m, Add&& add) {
  const int no = fp.obtypno(m);
  if (fp.obtyp(m) == "hru") {
    if (hru_module::hru.in_bounds(no) && no >= 1) add(no);
    return;
  }
  if (fp.obtyp(m) != "ru") return;
  const auto& defs = ru_module::ru_def;
  if (!defs.in_bounds(no)) return;
  const auto& def = defs(no);
  for (int k = 1; k <= def.elem_tot && def.elem.in_bounds(k); ++k) {
    const int e = def.elem(k);
    if (!ru_module::ru_elem.in_bounds(e)) continue;
    const auto& el = ru_module::ru_elem(e);
    if (el.obtyp == "hru" && hru_module::hru.in_bounds(el.obtyp_no) && el.obtyp_no >= 1) add(el.obtyp_no);
  }
}

}  // namespace

void chandeg_hru_list_setup() {
  using namespace vk_channel_module;
  const int n = object_counts_module::object_counts.chandeg;
  for (int ich = 1; ich <= n && ich <= vk_ch.ubound(); ++ich) {
    FLOODPLAIN_PARAMETERS& fp = vk_ch(ich).fp;
    if (fp.num < 1) continue;
    int count = 0;
    for (int m = 1; m <= fp.num; ++m) each_hru(fp, m, [&](int) { ++count; });
    fp.hru.allocate(1, count, 0);
    fp.hru_fr.allocate(1, count, 0.0f);
    fp.ha = 0.0f;
    int w = 0;
    for (int m = 1; m <= fp.num; ++m) {
      each_hru(fp, m, [&](int h) {
        ++w;
        fp.hru(w) = h;
        fp.ha += hru_module::hru(h).area_ha;
      });
    }
    fp.hru_num = w;
    // HRUs without area share the flood plain equally.
    for (int k = 1; k <= w; ++k)
      fp.hru_fr(k) = fp.ha > 0.0f ? hru_module::hru(fp.hru(k)).area_ha / fp.ha : 1.0f / static_cast<float>(w);
  }
}

void cha_hyd_init() {
  using namespace vk_channel_module;
  const int n = object_counts_module::object_counts.chandeg;
  const auto& wet = hru_module::hru_wet_stor;
  for (int ich = 1; ich <= n && ich <= vk_ch.ubound(); ++ich) {
    wet_stor(ich) = hydrograph_module::hyd_zero;
    const FLOODPLAIN_PARAMETERS& fp = vk_ch(ich).fp;
    for (int k = 1; k <= fp.hru_num; ++k) {
      if (wet.in_bounds(fp.hru(k))) wet_stor(ich) = hydrograph_module::hyd_add(wet_stor(ich), wet(fp.hru(k)));
    }
  }
}
