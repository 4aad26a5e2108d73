// The daily lines of the "object.prt" requests: an object's outflow hydrograph (with the salt
// and other-constituent masses of its total outflow in the twins), the soil water, soil
// nutrients and plants of one HRU or of all HRUs, or the storage balance of one vk channel or of
// all. Values of the day as they stand: no sums, no print switches.
#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/routing/object_prt_module.h"
#include "output/routing/routing_output_writers.h"
#include "output/routing/ru_recall_lines.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/format.h"
#include "platform/units.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace op = object_prt_module;
namespace om = organic_mineral_mass_module;
using objects_module::SPATIAL_OBJECT;
using routing_lines::FreeLine;

constexpr std::size_t RECORD_LENGTH = 2000;

// A line that starts with the date and the object's name and type.
FreeLine object_line(const SPATIAL_OBJECT& o) {
  FreeLine l(RECORD_LENGTH);
  for (int d : landscape_lines::today()) l << d;
  l << o.name << o.type;
  return l;
}

void hydrograph_lines(int n, const op::OBJECT_PRINT_REQUEST& r) {
  const SPATIAL_OBJECT& o = objects_module::spatial_object(r.object_number);
  if (!o.hd.in_bounds(r.kind_code)) return;
  float v[18];
  routing_lines::hyd_values(o.hd(r.kind_code), v);
  object_line(o).items(v, 18).write(r.unit_base + n);
  // The twins carry the masses of the total outflow whatever the hydrograph asked for.
  const auto& cat = constituent_mass_module::constituent_catalog;
  const auto& oc = objects_module::object_constituents;
  const bool masses = oc.in_bounds(r.object_number) && oc(r.object_number).hd_cs.in_bounds(1);
  const auto* m = masses ? &oc(r.object_number).hd_cs(1) : nullptr;
  auto twin = [&](int unit, int count, const plat::Array1<float>* values) {
    FreeLine l = object_line(o);
    for (int i = 1; i <= count; ++i) l << (values && values->in_bounds(i) ? (*values)(i) : 0.0f);
    l.write(unit);
  };
  if (cat.salt_list.num > 0) twin(r.salt_unit_base + n, cat.salt_list.num, m ? &m->salt : nullptr);
  if (cat.cs_list.num > 0) twin(r.cs_unit_base + n, cat.cs_list.num, m ? &m->cs : nullptr);
}

// The HRU's number within its type for object ob.
int hru_of(int ob) { return objects_module::spatial_object(ob).num; }

void soil_water_line(int unit, int ob) {
  const int h = hru_of(ob);
  FreeLine l = object_line(objects_module::spatial_object(ob));
  if (soil_module::soil.in_bounds(h)) {
    const auto& s = soil_module::soil(h);
    for (int ly = 1; ly <= s.nly && ly <= s.phys.ubound(); ++ly) l << s.phys(ly).st;
  }
  l.write(unit);
}

// Layers of HRU h that the soil and its nutrient pools both hold.
int layers(int h) {
  if (!soil_module::soil.in_bounds(h) || !om::soil1.in_bounds(h)) return 0;
  const auto& p = om::soil1(h);
  int n = soil_module::soil(h).nly;
  for (int ub : {p.mn.ubound(), p.mp.ubound(), p.hact.ubound(), p.hsta.ubound(), p.hs.ubound(), p.hp.ubound(),
                 p.rsd.ubound()})
    if (ub < n) n = ub;
  return n;
}

void nutrient_lines(int unit, int ob) {
  const int h = hru_of(ob);
  const int n = layers(h);
  for (int ly = 1; ly <= n; ++ly) {
    const auto& p = om::soil1(h);
    FreeLine l = object_line(objects_module::spatial_object(ob));
    l << p.mn(ly).no3 << p.mn(ly).nh4;
    for (const auto* pool : {&p.hact, &p.hsta, &p.hs, &p.hp, &p.rsd}) l << (*pool)(ly).nitrogen;
    l << p.mp(ly).spare << p.mp(ly).lab << p.mp(ly).act << p.mp(ly).sta;
    for (const auto* pool : {&p.hact, &p.hsta, &p.hs, &p.hp, &p.rsd}) l << (*pool)(ly).phosphorus;
    l.write(unit);
  }
}

void profile_line(int unit, int ob) {
  const int h = hru_of(ob);
  om::MINERAL_NITROGEN mn;
  om::MINERAL_PHOSPHORUS mp;
  om::ORGANIC_MASS pools[5];
  const int n = layers(h);
  for (int ly = 1; ly <= n; ++ly) {
    const auto& p = om::soil1(h);
    mn = om::om_add2(mn, p.mn(ly));
    mp = om::om_add_b(mp, p.mp(ly));
    int k = 0;
    for (const auto* pool : {&p.hact, &p.hsta, &p.hs, &p.hp, &p.rsd}) {
      pools[k] = om::om_add(pools[k], (*pool)(ly));
      ++k;
    }
  }
  FreeLine l(RECORD_LENGTH);
  l << mn.no3 << mn.nh4 << mp.spare << mp.lab << mp.act << mp.sta;
  for (const auto& m : pools) l << m.mass << m.carbon << m.nitrogen << m.phosphorus;
  l.write(unit);
}

// The plants of an HRU: the first two on the line of the date, each later one on a line of its
// own laid out as the second.
void plant_lines(int unit, int ob) {
  const int h = hru_of(ob);
  const SPATIAL_OBJECT& o = objects_module::spatial_object(ob);
  const auto date = landscape_lines::today();
  std::string line = plat::sfmt("(4i12,7x,a,1x,a)", date[0], date[1], date[2], date[3], o.name, o.type);
  const bool have = plant_module::pcom.in_bounds(h) && om::pl_mass.in_bounds(h);
  const int npl = have ? plant_module::pcom(h).npl : 0;
  for (int p = 1; p <= npl; ++p) {
    const auto& c = plant_module::pcom(h);
    const auto& m = om::pl_mass(h);
    if (!c.pl_name.in_bounds(p) || !c.status.in_bounds(p) || !c.growth.in_bounds(p)) break;
    const auto& st = c.status(p);
    const auto& g = c.growth(p);
    auto mass = [&](const plat::Array1<om::ORGANIC_MASS>& a) { return a.in_bounds(p) ? a(p).mass : 0.0f; };
    const float v[10] = {g.lai,       g.cht,          g.root_dep,    st.phu_plant, mass(m.tot),
                         mass(m.ab_gr), mass(m.leaf), mass(m.root), mass(m.stem),  mass(m.seed)};
    std::string group;
    {
      plat::FmtWriter w(group, p == 1 ? "(4x,a,16x,a,18x,a,10(4x,f15.7))" : "(17x,a,2(12x,a),4x,10(4x,f15.7))");
      w << c.pl_name(p) << st.gro << st.dorm;
      w.items(v, 10);
    }
    if (p >= 3) {
      plat::write_line(unit, line);
      line.clear();
    }
    line += group;
  }
  plat::write_line(unit, line);
}

void storage_line(int unit, int ob) {
  const SPATIAL_OBJECT& o = objects_module::spatial_object(ob);
  const auto& wb = vk_channel_module::ch_wb;
  FreeLine l = object_line(o);
  if (wb.in_bounds(o.num)) {
    const auto& b = wb(o.num);
    l << b.inflo << b.outflo << b.tl << b.ev << b.ch_stor_init << b.ch_stor << b.fp_stor_init << b.fp_stor
      << b.tot_stor_init << b.tot_stor << b.wet_stor_init << b.wet_stor;
  }
  l.write(unit);
}

}  // namespace

void write_object_prt_outputs() {
  const auto& oc = object_counts_module::object_counts;
  for (int n = 1; n <= op::object_print_count; ++n) {
    const auto& r = op::object_print_requests(n);
    const int o = r.object_number;
    const int k = r.kind_code;
    const int unit = r.unit_base + n;
    if (o < 0 || o > oc.objs || k < 1 || k > 10) continue;
    if (k <= 5) {
      if (o > 0) hydrograph_lines(n, r);
      continue;
    }
    void (*line)(int, int) = k == 6 ? soil_water_line
                             : k == 7 ? nutrient_lines
                             : k == 8 ? profile_line
                             : k == 9 ? plant_lines
                                      : storage_line;
    if (o > 0) {
      line(unit, o);
    } else if (k == 10) {
      for (int c = 1; c <= oc.chandeg; ++c) line(unit, oc.first_chandeg + c - 1);
    } else {
      for (int h = 1; h <= oc.hru; ++h) line(unit, oc.first_hru + h - 1);
    }
  }
}
