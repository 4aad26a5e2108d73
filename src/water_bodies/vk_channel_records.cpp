// Creation of the degradation-channel records.
#include "constituents/constituent_mass_module.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/vk_channel_module.h"

namespace vk_channel_module {

namespace {

// The constituent lists of channels 1..n at the counts of the catalog; element 0 keeps empty
// lists. Lists already at their size keep their values.
void size_constituent_lists(int n) {
  using constituent_mass_module::constituent_catalog;
  // A count of 0 leaves the matching lists as they are, since the lambdas below skip it.
  const int npest = constituent_catalog.pest_list.num;
  const int npath = constituent_catalog.path_list.num;
  const int nhmet = constituent_catalog.hmet_list.num;
  const int nsalt = constituent_catalog.salt_list.num;
  const int ncs = constituent_catalog.cs_list.num;
  // Reallocates only when the bounds differ from 1..k: at a count of 3, a list 1..3 stays, while a
  // list 1..2 is replaced by three zeros.
  auto sized = [](plat::Array1<float>& a, int k) {
    if (k > 0 && !(a.allocated() && a.lbound() == 1 && a.ubound() == k)) a.allocate(1, k, 0.0f);
  };
  auto sized_rec = [](plat::Array1<CH_SALT_RECORD>& a, int k) {
    if (k > 0 && !(a.allocated() && a.lbound() == 1 && a.ubound() == k)) a.allocate(1, k);
  };
  using namespace ch_pesticide_module;
  // Every channel array indexed here must already reach n, so the caller allocates them first.
  for (int i = 1; i <= n; ++i) {
    auto& w = ch_water(i);
    auto& b = ch_benthic(i);
    sized(vk_ch(i).pest_mix, npest);
    sized(w.pest, npest);
    sized(b.pest, npest);
    sized(w.path, npath);
    sized(b.path, npath);
    sized(w.hmet, nhmet);
    sized(b.hmet, nhmet);
    sized(w.salt, nsalt);
    sized(w.salt_conc, nsalt);
    sized(b.salt, nsalt);
    sized(w.cs, ncs);
    sized(w.cs_conc, ncs);
    sized(b.cs, ncs);
    // For salts and constituents the channel's element is itself the list; for pesticides, below,
    // the list is the member pest of the element.
    for (auto* r : {&ch_salt_d, &ch_salt_m, &ch_salt_y, &ch_salt_a}) sized_rec((*r)(i), nsalt);
    for (auto* r : {&ch_cs_d, &ch_cs_m, &ch_cs_y, &ch_cs_a}) sized_rec((*r)(i), ncs);
    if (npest > 0) {
      for (auto* r : {&ch_pest_d, &ch_pest_m, &ch_pest_y, &ch_pest_a}) {
        auto& p = (*r)(i).pest;
        if (!(p.allocated() && p.ubound() == npest)) p.allocate(1, npest);
      }
    }
  }
  // The channel day's pesticide lists are sized by the pesticide steps, on the record that the
  // command loop holds.
  if (npest > 0) {
    // These five are single records, not arrays over the channels, so they are sized once, outside
    // the loop.
    for (auto* r : {&ch_pest_wrk0, &bch_pest_d, &bch_pest_m, &bch_pest_y, &bch_pest_a}) {
      if (!(r->pest.allocated() && r->pest.ubound() == npest)) r->pest.allocate(1, npest);
    }
  }
}

}  // namespace

void vk_channel_records_ensure(int n) {
  if (!(vk_ch.allocated() && vk_ch.lbound() == 0 && vk_ch.ubound() == n)) {
    vk_hc_seed.allocate(1, 7, 0.0f);
    vk_ch.allocate(0, n);
    rating_tables.allocate(0, n);
    vk_ch_geo.allocate(0, n);
    for (auto* a : {&ch_morph_d, &ch_morph_m, &ch_morph_y, &ch_morph_a}) a->allocate(0, n);
    ch_water.allocate(0, n);
    ch_benthic.allocate(0, n);
    for (auto* a : {&ch_stor, &fp_stor, &tot_stor, &wet_stor, &ch_in_d, &ch_in_m, &ch_in_y, &ch_in_a, &ch_outflow_d,
                    &ch_outflow_m, &ch_outflow_y, &ch_outflow_a, &ch_stor_ini, &fp_stor_ini})
      a->allocate(0, n);
    ch_wb.allocate(0, n);
    for (auto* a : {&ch_wat_d, &ch_wat_m, &ch_wat_y, &ch_wat_a}) a->allocate(0, n);
    for (auto* a : {&ch_salt_d, &ch_salt_m, &ch_salt_y, &ch_salt_a, &ch_cs_d, &ch_cs_m, &ch_cs_y, &ch_cs_a})
      a->allocate(0, n);
    for (auto* a : {&ch_gwx_d, &ch_gwx_m, &ch_gwx_y, &ch_gwx_a}) a->allocate(0, n);
    for (auto* a : {&ch_pesticide_module::ch_pest_d, &ch_pesticide_module::ch_pest_m,
                    &ch_pesticide_module::ch_pest_y, &ch_pesticide_module::ch_pest_a})
      a->allocate(0, n);
    // The channel is the second index here but the first in the two arrays below, and all three
    // start at channel 1, without the element 0 of the arrays above.
    ch_sed_cls.allocate(1, 7, 1, n, 0.0f);
    ch_sed_cls_out.allocate(1, n, 1, 8, 0.0f);
    ch_hydsep.allocate(1, n, 1, 7, 0.0f);
  }
  // The channel day's time-step lists are sized by the sub-daily routing.
  size_constituent_lists(n);
}

}  // namespace vk_channel_module
