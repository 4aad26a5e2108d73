#include "input/aqu_cha_order.h"

#include <algorithm>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "input/channel_db.h"
#include "input/con_support.h"
#include "input/database_counts_module.h"
#include "objects/aqu_cha_module.h"
#include "objects/objects_module.h"
#include "platform/stop.h"
#include "water_bodies/vk_channel_module.h"

namespace db = db_module;

namespace {

// Length (km) of chandeg channel c: the hyd-sed-lte.cha record its connection row names.
float channel_length(int iob) {
  const int p = objects_module::spatial_object(iob).props;
  if (p >= 1 && p <= database_counts_module::database_counts.hyd_sed_lte_count) return db::hyd_sed(p).chl;
  plat::note(plat::NoteEffect::changes_results,
             con_where(iob) + " (object " + std::to_string(iob) + ") names hyd-sed-lte.cha record " +
                 std::to_string(p) + ", which does not exist; its length counts as 0 in its aquifer's channel order");
  return 0.f;
}

}  // namespace

// Every aquifer's channels ordered by area, smallest first (equal areas keep their link order),
// each with its length and the length of the channels after it; baseflow reaches along this
// order. Each linked channel keeps its aquifer and its position in the link list.
void cha_salt_cs_init() {
  using aqu_cha_module::aq_ch;
  if (database_counts_module::database_counts.aqu_cha_link_count < 1) return;
  const auto& oc = object_counts_module::object_counts;
  auto& vk_ch = vk_channel_module::vk_ch;
  const int naqu = std::min(oc.aqu, aq_ch.ubound());
  struct Entry {
    float area, length;
  };
  std::vector<Entry> entries;
  for (int i = 1; i <= naqu; ++i) {
    auto& link = aq_ch(i);
    const int n = link.chan_tot;
    link.chan_order.allocate(1, n);
    entries.clear();
    float total = 0.f;
    for (int j = 1; j <= n; ++j) {
      const int c = link.chan_list(j);
      if (vk_ch.in_bounds(c)) {
        vk_ch(c).aqu_link = i;
        vk_ch(c).aqu_link_ch = j;
      }
      const int iob = oc.first_chandeg + c - 1;
      Entry e{objects_module::spatial_object(iob).area_ha, channel_length(iob)};
      total += e.length;
      entries.push_back(e);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.area < b.area; });
    link.chan_length_tot = total;
    float after = total;
    for (int j = 1; j <= n; ++j) {
      auto& o = link.chan_order(j);
      const auto& e = entries[static_cast<std::size_t>(j - 1)];
      o.area = e.area;
      o.length = e.length;
      after -= e.length;
      o.length_after = after;
      o.share = 0.f;
    }
  }

  const auto& cat = constituent_mass_module::constituent_catalog;
  if (cat.total <= 0) return;
  auto& cs = aqu_cha_module::aqu_cha_cs;
  cs.allocate(1, oc.aqu);
  for (auto& m : cs) {
    if (cat.salt_list.num > 0) m.salt.allocate(1, cat.salt_list.num, 0.f);
    if (cat.cs_list.num > 0) m.cs.allocate(1, cat.cs_list.num, 0.f);
  }
}
