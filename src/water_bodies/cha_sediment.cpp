// "cha" channels: the sediment records of "sediment.cha", the trapezoid geometry of each
// channel and the particle sizes of its bed and banks.
#include "water_bodies/cha_sediment.h"

#include <algorithm>
#include <cmath>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/channel_db.h"
#include "input/database_counts_module.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "platform/numeric_routines.h"
#include "water_bodies/cha_sed_module.h"
#include "water_bodies/channel_rating.h"

using namespace cha_sed_module;

namespace {

// Replaces missing values with defaults and bounds the rest, changing the record in place. The
// critical shears are floored first because the kd defaults below are derived from them.
void sed_record_limits(CHA_SED_RECORD& s) {
  s.bed_tc = std::max(s.bed_tc, 0.0f);
  s.bnk_tc = std::max(s.bnk_tc, 0.0f);
  // With the option below 1 a factor is a share from 0 to 1 and zero stays zero; otherwise zero or
  // less means not given and becomes 1, and the cap is 25.
  if (s.fac_opt < 1) {
    s.fac_opt = 0;
    s.bed_fac = std::clamp(s.bed_fac, 0.0f, 1.0f);
    s.bnk_fac = std::clamp(s.bnk_fac, 0.0f, 1.0f);
  } else {
    if (s.bed_fac <= 0.0f) s.bed_fac = 1.0f;
    if (s.bnk_fac <= 0.0f) s.bnk_fac = 1.0f;
    s.bed_fac = std::min(s.bed_fac, 25.0f);
    s.bnk_fac = std::min(s.bnk_fac, 25.0f);
  }
  if (s.bed_d50 <= 1.e-6f) s.bed_d50 = 50.0f;
  if (s.bnk_d50 <= 1.e-6f) s.bnk_d50 = 500.0f;
  s.bed_d50 = std::min(s.bed_d50, 10000.0f);
  s.bnk_d50 = std::min(s.bnk_d50, 10000.0f);
  if (s.bed_co <= 1.e-6f) s.bed_co = 1.4f;
  if (s.bnk_co <= 1.e-6f) s.bnk_co = 1.5f;
  // A missing kd follows from the critical shear: 4 gives 0.2 / 2 = 0.1. Without a shear it is a
  // flat 0.2, which stays when cha_bed_material_init fills in the shear later.
  if (s.bed_kd <= 1.e-6f) s.bed_kd = s.bed_tc > 1.e-6f ? 0.2f / std::sqrt(s.bed_tc) : 0.2f;
  if (s.bnk_kd <= 1.e-6f) s.bnk_kd = s.bnk_tc > 1.e-6f ? 0.2f / std::sqrt(s.bnk_tc) : 0.2f;
  // The bed factor stands in only when the twelve months sum to about zero; one month given leaves
  // the others as read.
  float sum = 0.0f;
  for (float m : s.mon_fac) sum += m;
  if (sum < 1.e-6f)
    for (float& m : s.mon_fac) m = s.bed_fac;
}

}  // namespace

void sediment_cha_read() {
  database_counts_module::database_counts.sediment_cha_count = dbio::read_table_then(
      input_file_module::input_file_names.channel.sediment_cha.view(), cha_sed, [](plat::ListReader& r, CHA_SED_RECORD& s) {
        r >> s.name >> s.fac_opt >> s.bed_fac >> s.bnk_fac >> s.bed_co >> s.bnk_co >> s.bed_kd >> s.bnk_kd >>
            s.bed_d50 >> s.bnk_d50 >> s.bed_tc >> s.bnk_tc;
        r.items(s.mon_fac, 12);
      },
      [](CHA_SED_RECORD& s, int) { sed_record_limits(s); }, dbio::named_layout("channel sediment", dbio::water_body_layout(dbio::WATER_BODY_UNIT)));
}

void cha_geometry_init(int ich) {
  const auto& oc = object_counts_module::object_counts;
  auto& g = cha_geo(ich);
  // Reset first, so that the early return below leaves no values from an earlier call.
  g = {};
  // The channel's own "channel.cha" record names its hydrology record.
  const int iob = oc.first_cha + ich - 1;
  // An index out of bounds falls back to 0 at each link, and hydrology record 0 ends in the return
  // below.
  const int props = objects_module::spatial_object.in_bounds(iob) ? objects_module::spatial_object(iob).props : 0;
  const int ihyd = db_module::ch_dat.in_bounds(props) ? db_module::ch_dat(props).hyd : 0;
  if (!db_module::ch_hyd.in_bounds(ihyd) || ihyd < 1) return;  // reported by the "channel.cha" reader
  const auto& h = db_module::ch_hyd(ihyd);
  float z = h.side_slope <= 1.e-6f ? 2.0f : h.side_slope;
  const float d = std::max(h.chd, 0.0f);
  const float b = channel_bottom_width(h.chw, d, z);
  const float side = std::sqrt(1.0f + z * z);
  const float a = (b + z * d) * d;
  const float p = b + 2.0f * d * side;
  const float r = p > 0.0f ? a / p : 0.0f;
  g.dep_bf = d;
  g.wid_btm = b;
  g.area_bf = a;
  g.flo_bf = manning_flow(a, r, h.chn, h.chs);
  // Manning's flow through a unit area is the velocity itself.
  g.vel_bf = manning_flow(1.0f, r, h.chn, h.chs);
  g.cel_bf = g.vel_bf * 5.0f / 3.0f;
  // Length in km over celerity in m/s gives hours: 10 km at 1 m/s is 10 / 3.6 = 2.8 h. A channel
  // without flow gets 0 rather than a division by zero.
  g.tt_bf = g.cel_bf > 0.0f ? h.chl / g.cel_bf / 3.6f : 0.0f;
  // The same section at a tenth of bankfull depth, for the low-flow end of the travel time.
  const float d1 = 0.1f * d;
  const float a1 = (z * d1 + b) * d1;
  const float p1 = b + 2.0f * d1 * side;
  const float r1 = p1 > 0.0f ? a1 / p1 : 0.0f;
  g.vel_01 = manning_flow(1.0f, r1, h.chn, h.chs);
  g.cel_01 = g.vel_01 * 5.0f / 3.0f;
  g.tt_01 = g.cel_01 > 0.0f ? h.chl / g.cel_01 / 3.6f : 0.0f;
}

// The class holding d50 gets 0.65 and each set sums to 1. Upper limits are inclusive, so the
// default bed of 50 micrometres (0.05 mm) counts as silt.
void cha_size_fractions(float d50, float& san, float& sil, float& cla, float& gra) {
  const float d = d50 / 1000.0f;  // mm
  if (d <= 0.005f) {
    san = 0.15f, sil = 0.15f, cla = 0.65f, gra = 0.05f;
  } else if (d <= 0.05f) {
    san = 0.15f, sil = 0.65f, cla = 0.15f, gra = 0.05f;
  } else if (d <= 2.0f) {
    san = 0.65f, sil = 0.15f, cla = 0.15f, gra = 0.05f;
  } else {
    san = 0.15f, sil = 0.15f, cla = 0.05f, gra = 0.65f;
  }
}

// The cubic takes silt plus clay in percent: fractions 0.65 and 0.15 give 80 and about 20.3 before
// the factor.
float cha_critical_shear(float sil, float cla, float fac) {
  const float sc = (sil + cla) * 100.0f;
  return (0.1f + 0.1779f * sc + 0.0028f * sc * sc - 2.34e-5f * sc * sc * sc) * fac;
}

void cha_bed_material_init(int props, int ich) {
  auto& m = cha_bed(ich);
  const int ised = db_module::ch_dat.in_bounds(props) ? db_module::ch_dat(props).sed : 0;
  // A channel without a sediment record of its own uses the default record 0.
  if (!cha_sed.allocated()) cha_sed.allocate(0, 0);
  // A reference, so what is filled in below is shared by every channel linked to this record.
  CHA_SED_RECORD& s = cha_sed.in_bounds(ised) ? cha_sed(ised) : cha_sed(0);
  // A median size still at zero marks a record that has not been through the limits, such as a
  // default just allocated.
  if (s.bed_d50 <= 1.e-6f || s.bnk_d50 <= 1.e-6f) sed_record_limits(s);
  cha_size_fractions(s.bed_d50, m.bed_san, m.bed_sil, m.bed_cla, m.bed_gra);
  cha_size_fractions(s.bnk_d50, m.bnk_san, m.bnk_sil, m.bnk_cla, m.bnk_gra);
  // Needs the fractions set just above; a shear given in the input is kept.
  if (s.bed_tc <= 1.e-6f) s.bed_tc = cha_critical_shear(m.bed_sil, m.bed_cla, s.bed_fac);
  if (s.bnk_tc <= 1.e-6f) s.bnk_tc = cha_critical_shear(m.bnk_sil, m.bnk_cla, s.bnk_fac);
}
