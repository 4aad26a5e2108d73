#include "water_bodies/channel_subdaily_erosion.h"

#include <algorithm>
#include <cmath>

#include "objects/objects_module.h"
#include "water_bodies/vk_channel_module.h"

namespace channel_subdaily_erosion {

float bank_critical_shear(float ch_clay) { return 0.493f * std::pow(10.0f, 0.0182f * ch_clay); }

EROSION_DAY subday_erosion(const EROSION_CHANNEL& c, const plat::Array1<float>& hyd_rad, int nstep,
                           const plat::Array1<float>* depth) {
  EROSION_DAY e;
  if (nstep < 1) return e;
  const float h = 24.0f / static_cast<float>(nstep);  // hours per time step
  const float g = 9800.0f * c.chs;                    // bed shear per metre of hydraulic radius, Pa
  const float bank_side = std::sqrt(c.chss * c.chss + 1.0f);
  const float bank_len = 2.0f * std::sqrt(c.chd * c.chd * (c.chss * c.chss + 1.0f));
  const float bank_share = (1.0f - c.cov) * 0.75f;
  const float tc_bank = bank_critical_shear(c.ch_clay);
  const bool bed_erodes = c.chs > 1.0e-6f;
  const int last = std::min(nstep, hyd_rad.ubound());
  for (int i = std::max(1, hyd_rad.lbound()); i <= last; ++i) {
    const float shear = g * hyd_rad(i);
    const float bank_excess = bank_share * shear - tc_bank;
    if (bank_excess > 0.0f) {
      const float d = c.cherod * h * bank_excess;
      // The water wets and erodes its banks up to its own depth, not the whole bank
      // height whatever its flow (the banks of both sides, m).
      const bool wetted = depth != nullptr && depth->in_bounds(i);
      const float len = wetted ? 2.0f * std::clamp((*depth)(i), 0.0f, std::max(0.0f, c.chd)) * bank_side : bank_len;
      e.bank_cm += d;
      e.bank_t += c.ch_bd * 5.0f * c.chl * len * d;
    }
    if (bed_erodes && shear > c.d50) {
      const float d = c.cherod * h * (shear - c.d50);
      e.bed_cm += d;
      e.bed_t += c.ch_bd * 10.0f * c.chl * c.chw * d;
    }
  }
  return e;
}

void subday_erosion_apply(const EROSION_DAY& e, float& chw, float& chd, float& chs, float chl) {
  const float bank = std::max(0.0f, e.bank_cm);
  const float bed = std::max(0.0f, e.bed_cm);
  chd += bed / 100.0f;
  if (chd < 0.0f) chd = 0.01f;
  if (chl > 0.0f) chs = std::max(1.0e-6f, chs - bed / 100.0f / (1000.0f * chl));
  chw += bank / 100.0f;
}

}  // namespace channel_subdaily_erosion

void vk_channel_erosion_subday(vk_channel_module::CHANNEL_DAY& day, int nstep) {
  using namespace vk_channel_module;
  using hydrograph_module::HYDROGRAPH;
  using namespace channel_subdaily_erosion;
  auto& ch = vk_ch(day.ich);
  EROSION_CHANNEL c;
  c.chw = ch.chw;
  c.chd = ch.chd;
  c.chs = ch.chs;
  c.chl = ch.chl;
  c.chss = ch.chss;
  c.cov = ch.cov;
  c.d50 = ch.d50;
  c.ch_clay = ch.ch_clay;
  c.ch_bd = ch.ch_bd;
  c.cherod = ch.cherod;
  const EROSION_DAY e = subday_erosion(c, day.step_hyd_rad, nstep, &day.step_dep);
  subday_erosion_apply(e, ch.chw, ch.chd, ch.chs, ch.chl);

  VK_MORPH_RECORD& m = ch_morph_d(day.ich);
  m(MF_SED_IN) = objects_module::spatial_object(day.iob).hin.sed;
  m(MF_SED_OUT) = m(MF_WASHLD) = m(MF_BEDLD) = m(MF_DEP) = m(MF_HC_SED) = m(MF_HC_LEN) = 0.0f;
  m(MF_DEG_BTM_T) = e.bed_t;
  m(MF_DEG_BANK_T) = e.bank_t;
  m(MF_WIDTH) = ch.chw;
  m(MF_DEPTH) = ch.chd;
  m(MF_SLOPE) = ch.chs;
  m(MF_DEG_BTM_M) = std::max(0.0f, e.bed_cm);
  m(MF_DEG_BANK_M) = std::max(0.0f, e.bank_cm);
  m(MF_SED_STOR) = ch_stor(day.ich).sed;

  // What the banks and the bed lost joins the routed sediment of the day, as in the default
  // step; with no outflow water it stays in the reach. The bed's mass goes with it: reported as
  // eroded but kept nowhere, it would drop out of the channel's sediment balance.
  const float eroded = e.bank_t + e.bed_t;
  // The eroded bank and bed are soil and carry its phosphorus and organic N; as sediment
  // alone they diluted the water's sediment P to nothing between storms.
  const float p = eroded > 0.0f ? eroded * std::max(0.0f, ch.bank_p) : 0.0f;     // kg
  const float n = eroded > 0.0f ? eroded * std::max(0.0f, ch.bank_orgn) : 0.0f;  // kg
  HYDROGRAPH& to = day.ht_out.flo > 0.0f ? day.ht_out : ch_stor(day.ich);
  to.sed += eroded;
  to.sedp += p;
  to.orgn += n;
  if (!(day.ht_out.flo > 0.0f)) {
    tot_stor(day.ich).sed += eroded;
    tot_stor(day.ich).sedp += p;
    tot_stor(day.ich).orgn += n;
  }
}
