// Constituents moved by water allocation from the sources to the irrigated HRU.
#include "management/wallo_constituents.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "management/mgt_module.h"
#include "management/water_allocation_module.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace wa = water_allocation_module;
using constituent_mass_module::CONSTITUENT_MASS;

namespace {

// The two groups, told apart by the mass and concentration lists of a CONSTITUENT_MASS.
struct Group {
  // Member pointers let the same code move either group. The flag is still needed because the
  // balances of the two groups are separate arrays with different field names.
  plat::Array1<float> CONSTITUENT_MASS::*mass;
  plat::Array1<float> CONSTITUENT_MASS::*conc;
  bool salt;
};
constexpr Group salt_group{&CONSTITUENT_MASS::salt, &CONSTITUENT_MASS::salt_conc, true};
constexpr Group cs_group{&CONSTITUENT_MASS::cs, &CONSTITUENT_MASS::cs_conc, false};

// Tells whether entries 1 to n of the list can be indexed. Allocation is tested first, before the
// bounds are read.
bool holds(const CONSTITUENT_MASS& c, plat::Array1<float> CONSTITUENT_MASS::*list, int n) {
  const auto& a = c.*list;
  return a.allocated() && a.lbound() <= 1 && a.ubound() >= n;
}

// Origin of the water, which selects the field of the soil balance that books it: irsw, irgw or
// irwo. Wetland balances have one irrigation field and ignore it.
enum class Term { surface, ground, outside };

// The HRU record that receives constituent i, null when the HRU keeps no such record.
class Receiver {
 public:
  // Makes all the checks once, so that deliver can index without testing. The group is kept by
  // reference and must outlive the receiver; the callers pass the file's constants.
  Receiver(int j, const Group& g, int n) : j_(j), g_(g) {
    using namespace hru_module;
    using namespace hru_cs_module;
    if (!hru.in_bounds(j) || hru(j).area_ha <= 0.f) return;
    area_ = hru(j).area_ha;
    wetland_ = hru(j).db.surf_stor > 0;
    if (wetland_) {
      // Both the mass list and the balance must cover n constituents, otherwise mass could arrive
      // without being booked.
      ok_ = hru_wet_cs.in_bounds(j) && holds(hru_wet_cs(j), g.mass, n) &&
            (g.salt ? wet_salt_d.in_bounds(j) && wet_salt_d(j).ubound() >= n
                    : wet_cs_d.in_bounds(j) && wet_cs_d(j).ubound() >= n);
    } else {
      ok_ = hru_soil_cs.in_bounds(j) && hru_soil_cs(j).in_bounds(1) && holds(hru_soil_cs(j)(1), g.mass, n) &&
            (g.salt ? hru_salt_bal.in_bounds(j) && hru_salt_bal(j).ubound() >= n
                    : hru_cs_bal.in_bounds(j) && hru_cs_bal(j).ubound() >= n);
    }
  }
  bool ok() const { return ok_; }
  // Takes m in kg and may be called only when ok() is true. A wetland stores it as kg, the soil as
  // kg/ha: 50 kg on 20 ha adds 2.5 to layer 1 and to its balance.
  void deliver(int i, float m, Term t) {
    using namespace hru_cs_module;
    if (wetland_) {
      (hru_wet_cs(j_).*g_.mass)(i) += m;
      if (g_.salt) {
        wet_salt_d(j_)(i).irr += m;
      } else {
        wet_cs_d(j_)(i).irrg += m;
      }
      return;
    }
    const float per_ha = m / area_;
    (hru_soil_cs(j_)(1).*g_.mass)(i) += per_ha;
    if (g_.salt) {
      auto& b = hru_salt_bal(j_)(i);
      (t == Term::surface ? b.irsw : t == Term::ground ? b.irgw : b.irwo) += per_ha;
    } else {
      auto& b = hru_cs_bal(j_)(i);
      (t == Term::surface ? b.irsw : t == Term::ground ? b.irgw : b.irwo) += per_ha;
    }
  }

 private:
  int j_;
  const Group& g_;
  float area_ = 0.f;
  bool wetland_ = false;
  bool ok_ = false;
};

// The chandeg channel that receives the first outflow link of recall object irec, 0 for none.
int recall_channel(int irec) {
  using namespace objects_module;
  // Searches all objects on every call. The first recall object with this number decides: if it
  // has no valid outflow link, or the link leads to another kind of object, the result is 0 and
  // the search ends.
  const auto& oc = spatial_object;
  for (int iob = oc.lbound(); iob <= oc.ubound(); ++iob) {
    const auto& o = oc(iob);
    if (o.itype != OBJ_RECALL || o.num != irec) continue;
    if (o.src_tot < 1 || o.obj_out(1) <= 0 || !oc.in_bounds(o.obj_out(1))) return 0;
    return oc(o.obj_out(1)).itype == OBJ_CHANDEG ? o.obtyp_noout(1) : 0;
  }
  return 0;
}

// The volume of the first outflow hydrograph of channel c's object, m3.
float channel_outflow(int c) {
  // Any missing link gives 0, which from_channel treats as too little water to take from.
  const auto& so = objects_module::spatial_object;
  if (!vk_channel_module::vk_ch.in_bounds(c)) return 0.f;
  const int iob = vk_channel_module::vk_ch(c).obj_no;
  if (!so.in_bounds(iob) || so(iob).hd.size() < 1) return 0.f;
  return so(iob).hd(1).flo;
}

// Takes from a channel's water in the share F / Q of its masses and hands it on.
void from_channel(int c, float F, const Group& g, int n, Receiver& rcv) {
  auto& cw = vk_channel_module::ch_water;
  if (!cw.in_bounds(c) || !holds(cw(c), g.mass, n)) return;
  const float q = channel_outflow(c);
  // Bounds the divisor away from zero; at 10 m3 or less the masses stay in the channel. Written as
  // a negation, the test also turns away a NaN.
  if (!(q > 10.f)) return;
  auto& mass = cw(c).*g.mass;
  for (int i = 1; i <= n; ++i) {
    // Withdrawing 200 m3 from an outflow of 1000 m3 takes 6 of 30 kg. A withdrawal above the
    // outflow is capped at the mass present, so the channel never goes negative.
    const float m = std::max(0.f, std::min(mass(i) * F / q, mass(i)));
    mass(i) -= m;
    // Booked as the channel's irrigation term of its own group's balance.
    auto& bal = g.salt ? vk_channel_module::ch_salt_d : vk_channel_module::ch_cs_d;
    if (bal.in_bounds(c) && bal(c).in_bounds(i)) bal(c)(i)(vk_channel_module::SF_IRR) += m;
    rcv.deliver(i, m, Term::surface);
  }
}

// Reads withdrawals already worked out for the day, so the allocation must have run for this
// demand first. Both indices are used unchecked and must be valid. One receiver serves all
// sources, and each source loses exactly what it delivers.
void transfer(int iwallo, int idmd, int j, const Group& g, int n) {
  if (n <= 0) return;
  const auto& d = wa::wallo(iwallo).dmd(idmd);
  const auto& out = wa::wallo_day(iwallo).dmd(idmd);
  Receiver rcv(j, g, n);
  if (!rcv.ok()) return;  // nothing can take the constituents: they stay where they are
  for (int isrc = 1; isrc <= d.src_count; ++isrc) {
    const float F = out.src(isrc).withdraw;
    if (!(F > 0.f)) continue;
    const auto& so = d.src_ob(isrc);
    const int num = so.num;
    if (so.kind == wa::SRC_RES) {
      using namespace reservoir_module;
      if (!res_water_cs.in_bounds(num) || !holds(res_water_cs(num), g.mass, n) ||
          !holds(res_water_cs(num), g.conc, n))
        continue;
      auto& c = res_water_cs(num);
      for (int i = 1; i <= n; ++i) {
        // Concentration in g/m3 times m3 over 1000 gives kg: 500 g/m3 in 2000 m3 is 1000 kg. The
        // cap at the stored mass matters when concentration and mass do not agree.
        const float m = std::max(0.f, std::min((c.*g.conc)(i) * F / 1000.f, (c.*g.mass)(i)));
        (c.*g.mass)(i) -= m;
        if (g.salt && res_salt_d.in_bounds(num) && res_salt_d(num).in_bounds(i)) res_salt_d(num)(i).irr += m;
        if (!g.salt && res_cs_d.in_bounds(num) && res_cs_d(num).in_bounds(i)) res_cs_d(num)(i).irrg += m;
        rcv.deliver(i, m, Term::surface);
      }
    } else if (so.kind == wa::SRC_AQU) {
      // Only water from an aquifer's store carries these groups here; gwflow pumping moves its
      // own solutes and KARSTEL cells move none of them.
      const auto& bc = basin_module::basin_codes;
      if (bc.gwflow_on != 0 || bc.karstel_coupling != 0) continue;
      using namespace aquifer_module;
      if (!cs_aqu.in_bounds(num) || !holds(cs_aqu(num), g.mass, n) || !holds(cs_aqu(num), g.conc, n)) continue;
      auto& c = cs_aqu(num);
      for (int i = 1; i <= n; ++i) {
        const float m = std::max(0.f, std::min((c.*g.conc)(i) * F / 1000.f, (c.*g.mass)(i)));
        (c.*g.mass)(i) -= m;
        if (g.salt && aqu_salt_d.in_bounds(num) && aqu_salt_d(num).size() >= i) aqu_salt_d(num)(i).irr += m;
        if (!g.salt && aqu_cs_d.in_bounds(num) && aqu_cs_d(num).size() >= i) aqu_cs_d(num)(i).irr += m;
        rcv.deliver(i, m, Term::ground);
      }
      // Water depth in mm over the area in ha becomes m3: 200 mm on 50 ha is 100000 m3. The
      // concentrations are then rebuilt from the masses left, so 400 kg gives 4 g/m3. Without a
      // volume both lists are set to zero instead of dividing by it.
      const float area = aqu_fct.in_bounds(num) ? aqu_fct(num).area_ha : 0.f;
      const float v = aqu_d.in_bounds(num) ? aqu_d(num).stor / 1000.f * 10000.f * area : 0.f;
      for (int i = 1; i <= n; ++i) {
        if (v > 0.f) {
          (c.*g.conc)(i) = (c.*g.mass)(i) * 1000.f / v;
        } else {
          (c.*g.mass)(i) = 0.f;
          (c.*g.conc)(i) = 0.f;
        }
      }
    } else if (so.kind == wa::SRC_CHA) {
      from_channel(num, F, g, n, rcv);
    } else if (so.kind == wa::SRC_DIV) {
      // The diverted water carries the masses of the channel it is taken from, which loses them.
      const int c = recall_channel(num);
      if (c > 0) from_channel(c, F, g, n, rcv);
    } else if (so.kind == wa::SRC_UNL) {
      // This source has no store to reduce or to cap the mass. The concentrations come from the
      // HRU's own irrigation record, and the mass is booked as brought in from outside.
      const auto& irr = g.salt ? hru_cs_module::hru_irr_salt : hru_cs_module::hru_irr_cs;
      if (!irr.in_bounds(j) || !holds(irr(j), g.conc, n)) continue;
      for (int i = 1; i <= n; ++i) rcv.deliver(i, std::max(0.f, (irr(j).*g.conc)(i) * F / 1000.f), Term::outside);
    }
  }
}

}  // namespace

void wallo_salt_transfer(int iwallo, int idmd, int j) {
  transfer(iwallo, idmd, j, salt_group, constituent_mass_module::constituent_catalog.salt_list.num);
}

void wallo_cs_transfer(int iwallo, int idmd, int j) {
  transfer(iwallo, idmd, j, cs_group, constituent_mass_module::constituent_catalog.cs_list.num);
}

void wallo_gw_solutes_to_hru(int j, const float* removed, int n) {
  using namespace hru_module;
  // The first two entries are read without a further test, so a shorter list is refused as a
  // whole.
  if (n < 2 || !hru.in_bounds(j) || hru(j).area_ha <= 0.f) return;
  const float a = hru(j).area_ha;
  const bool wetland = hru(j).db.surf_stor > 0;
  if (wetland && hru_wet_stor.in_bounds(j)) {
    // The wetland holds kg, so the masses go in undivided; the soil pools below hold kg/ha and
    // need the area.
    hru_wet_stor(j).no3 += removed[0];
    hru_wet_stor(j).solp += removed[1];
  } else if (!wetland) {
    auto& s = organic_mineral_mass_module::soil1;
    if (s.in_bounds(j) && s(j).mn.in_bounds(1) && s(j).mp.in_bounds(1)) {
      s(j).mn(1).no3 += removed[0] / a;
      s(j).mp(1).lab += removed[1] / a;
    }
  }
  // Salt ions follow nitrate and phosphorus in the gwflow list, then the other constituents.
  const auto& gc = gwflow_module::gw_control;
  const auto& cat = constituent_mass_module::constituent_catalog;
  // Number of entries of removed already passed. With 8 salt ions, they sit at removed[2] to
  // removed[9] and the other constituents start at removed[10].
  int k = 2;
  for (const Group* g : {&salt_group, &cs_group}) {
    const bool on = g->salt ? gc.salt_flag == 1 : gc.cs_flag == 1;
    const int cnt = g->salt ? cat.salt_list.num : cat.cs_list.num;
    // A group that is switched off has no entries in the list, so k must not move for it.
    if (!on || cnt <= 0) continue;
    Receiver rcv(j, *g, cnt);
    for (int i = 1; i <= cnt && k + i <= n; ++i)
      if (rcv.ok()) rcv.deliver(i, removed[k + i - 1], Term::ground);
    // Advances even when the receiver could not take the group, because its entries are still in
    // the list and the next group would otherwise read them.
    k += cnt;
  }
}

namespace {

// The masses stored with source n's water, null when the source keeps none.
CONSTITUENT_MASS* irrigation_store(IrrigationSource src, int n) {
  // The pointer leads to the live store, so what the caller subtracts through it leaves the source
  // directly.
  if (n < 1) return nullptr;
  switch (src) {
    case IrrigationSource::channel: {
      auto& cw = vk_channel_module::ch_water;
      return cw.in_bounds(n) ? &cw(n) : nullptr;
    }
    case IrrigationSource::reservoir: {
      auto& rw = reservoir_module::res_water_cs;
      return rw.in_bounds(n) ? &rw(n) : nullptr;
    }
    case IrrigationSource::aquifer: {
      auto& aq = aquifer_module::cs_aqu;
      return aq.in_bounds(n) ? &aq(n) : nullptr;
    }
  }
  return nullptr;
}

// Books mass m of constituent i of the group as taken from source n for irrigation.
void book_source_irrigation(IrrigationSource src, int n, const Group& g, int i, float m) {
  // A source without a balance for the constituent is passed over; the caller moves the mass
  // either way.
  switch (src) {
    case IrrigationSource::channel: {
      auto& bal = g.salt ? vk_channel_module::ch_salt_d : vk_channel_module::ch_cs_d;
      if (bal.in_bounds(n) && bal(n).in_bounds(i)) bal(n)(i)(vk_channel_module::SF_IRR) += m;
      break;
    }
    case IrrigationSource::reservoir: {
      using namespace reservoir_module;
      if (g.salt && res_salt_d.in_bounds(n) && res_salt_d(n).in_bounds(i)) res_salt_d(n)(i).irr += m;
      if (!g.salt && res_cs_d.in_bounds(n) && res_cs_d(n).in_bounds(i)) res_cs_d(n)(i).irrg += m;
      break;
    }
    case IrrigationSource::aquifer: {
      using namespace aquifer_module;
      if (g.salt && aqu_salt_d.in_bounds(n) && aqu_salt_d(n).size() >= i) aqu_salt_d(n)(i).irr += m;
      if (!g.salt && aqu_cs_d.in_bounds(n) && aqu_cs_d(n).size() >= i) aqu_cs_d(n)(i).irr += m;
      break;
    }
  }
}

// The HRU's irrigation record of one list, sized to n and cleared; null when the HRU has none.
plat::Array1<float>* irrigation_record(int j, plat::Array1<float> CONSTITUENT_MASS::*list, int n) {
  // Pesticides, salt ions and other constituents are separate lists of this one record. Each call
  // clears its list, so it keeps the masses of the latest irrigation and not a sum over several.
  auto& irr = hru_cs_module::hru_irr_cs;
  if (!irr.in_bounds(j)) return nullptr;
  auto& a = irr(j).*list;
  if (!a.allocated() || a.lbound() != 1 || a.ubound() != n) a.allocate(1, n);
  for (int i = 1; i <= n; ++i) a(i) = 0.f;
  return &a;
}

// The pesticides of the irrigation water: to soil layer 1 (kg/ha) or the wetland water (kg).
void pesticides_take(int j, CONSTITUENT_MASS& store, float f) {
  using namespace hru_module;
  const int np = constituent_mass_module::constituent_catalog.pest_list.num;
  if (np <= 0 || !holds(store, &CONSTITUENT_MASS::pest, np) || !hru.in_bounds(j) || hru(j).area_ha <= 0.f) return;
  const float area = hru(j).area_ha;
  const bool wetland = hru(j).db.surf_stor > 0;
  auto& pools = mgt_module::hru_pest;
  auto& wcs = hru_cs_module::hru_wet_cs;
  // Settles whether the HRU can take the pesticides before anything leaves the source. If it
  // cannot, the source and the HRU's record both stay untouched.
  bool ok = false;
  if (wetland) {
    ok = wcs.in_bounds(j) && holds(wcs(j), &CONSTITUENT_MASS::pest, np);
  } else {
    ok = pools.in_bounds(j) && pools(j).soil.allocated() && pools(j).soil.lbound(1) <= 1 &&
         pools(j).soil.ubound(1) >= 1 && pools(j).soil.lbound(2) <= 1 && pools(j).soil.ubound(2) >= np;
  }
  if (!ok) return;
  plat::Array1<float>* rec = irrigation_record(j, &CONSTITUENT_MASS::pest, np);
  for (int k = 1; k <= np; ++k) {
    // The record keeps the mass in kg even where the soil pool receives kg/ha. Unlike the other
    // two groups, pesticides are not booked in any balance here.
    const float m = std::max(0.f, f * store.pest(k));
    store.pest(k) -= m;
    if (wetland) {
      wcs(j).pest(k) += m;
    } else {
      pools(j).soil(1, k) += m / area;
    }
    if (rec) (*rec)(k) = m;
  }
}

}  // namespace

void irrigation_constituents_take(int j, IrrigationSource src, int n, float f) {
  // The clamp keeps the share from taking more than is stored, and the test below turns away zero
  // and NaN.
  f = std::clamp(f, 0.f, 1.f);
  CONSTITUENT_MASS* store = irrigation_store(src, n);
  if (store == nullptr || !(f > 0.f)) return;
  pesticides_take(j, *store, f);
  const auto& cat = constituent_mass_module::constituent_catalog;
  const Term term = src == IrrigationSource::aquifer ? Term::ground : Term::surface;
  // The groups are independent: one that the source or the HRU does not hold is skipped and stays
  // in the source, while the other still moves.
  for (const Group* g : {&salt_group, &cs_group}) {
    const int cnt = g->salt ? cat.salt_list.num : cat.cs_list.num;
    if (cnt <= 0 || !holds(*store, g->mass, cnt)) continue;
    Receiver rcv(j, *g, cnt);
    if (!rcv.ok()) continue;
    // Fetched only once the receiver is known to accept the group, since fetching clears the list.
    // It may be null, and then the transfer goes on without a record.
    plat::Array1<float>* rec = irrigation_record(j, g->mass, cnt);
    auto& mass = (*store).*(g->mass);
    for (int i = 1; i <= cnt; ++i) {
      // The water keeps its concentration: mass and volume of the source both keep 1 - f.
      const float m = std::max(0.f, f * mass(i));
      // With f = 0.25 and 80 kg stored, 20 kg leave and 60 stay. The same m is subtracted, booked,
      // delivered and recorded, which keeps the four in step.
      mass(i) -= m;
      book_source_irrigation(src, n, *g, i, m);
      rcv.deliver(i, m, term);
      if (rec) (*rec)(i) = m;
    }
  }
}
