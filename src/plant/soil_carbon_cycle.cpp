/*
 * Takes each layer that is above freezing and holds water, denitrifies it, and works out how much
 * carbon its litter, microbial and humus pools give up that day. Flows short of nitrogen are
 * slowed first, then each is split into nitrogen moved, immobilised and mineralised, and only then
 * are the carbon and nitrogen pools changed, so every flow sees the pools as the layer began.
 * Layers exchange nothing with each other. Denitrification and respired carbon are added to the
 * HRU's daily records, which must have been zeroed for the day, while cbn_flows is overwritten
 * layer by layer.
 */
#include "plant/soil_carbon_cycle.h"

#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "plant/carbon_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/numeric_routines.h"

using organic_mineral_mass_module::ORGANIC_MASS;

// Below 8 the ratios rise with mineral N, and from 8 on they are fixed, before the first
// denominator reaches zero near 8.9. For example 7.9 truncates to 7 and gives 0.307, 0.082 and
// 0.142; 8 gives 0.33, 0.083 and 0.143.
NEW_POOL_NC nc_from_mineral_n(float mineral_n_mg_kg) {
  const float x = std::trunc(mineral_n_mg_kg);
  if (x < 8.0f) return {1.0f / (15.0f - 1.678f * x), 1.0f / (20.0f - 1.119f * x), 1.0f / (10.0f - 0.42f * x)};
  return {0.33f, 0.083f, 0.143f};
}

NEW_POOL_NC nc_from_residue(float residue_n, float residue_c) {
  // r is nitrogen as a percentage of carbon; the small term avoids dividing by zero on bare soil.
  // With N 4 and C 400, r is about 1, ncbm 0.067 and nchs 0.05, a humus C:N five above that of the
  // biomass.
  const float r = residue_n * 0.1f / (residue_c / 1000.0f + 0.00001f);
  NEW_POOL_NC nc;
  if (r <= 0.01f || r > 2.0f) {
    nc.ncbm = 0.05f;
    nc.nchs = 0.04f;
  } else {
    nc.ncbm = 1.0f / (20.05f - 5.0251f * r);
    nc.nchs = nc.ncbm / (5.0f * nc.ncbm + 1.0f);
  }
  nc.nchp = 0.1f;
  return nc;
}

namespace {

// One decomposition flow: its carbon and nitrogen and the nitrogen its products need.
struct Flow {
  float c = 0.0f;
  float n = 0.0f;
  float need = 0.0f;
};

}  // namespace

void soil_carbon_nitrogen_cycle(int j) {
  using namespace carbon_module;
  const auto& sol = soil_module::soil(j);
  auto& s = organic_mineral_mass_module::soil1(j);
  const auto& rsd = organic_mineral_mass_module::rsd1(j);
  const auto& bsn = basin_module::basin_parameters;
  auto& nb = nutrient_day_module::hnb_day(j);
  auto& closs = nutrient_day_module::soil_c_loss(j);
  // Holds one layer at a time: after the call it shows the deepest layer processed, or zeros if
  // all were skipped.
  cbn_flows = {};
  const bool tilled = hru_module::tillage_switch.in_bounds(j) && hru_module::tillage_switch(j) == 1 &&
                      tillage_days.in_bounds(j) && tillage_days(j) < 31;
  const float till_depth = tilled ? tillage_depth(j) : 0.0f;
  if (tillage_factor.in_bounds(j)) tillage_factor(j) = tilled ? 1.6f : 1.0f;
  const int nly = std::min(sol.nly, s.nly);

  for (int k = 1; k <= nly; ++k) {
    const auto& p = sol.phys(k);
    if (!(p.tmp > 0.0f && p.st > 0.0f)) continue;
    const float ztop = k > 1 ? sol.phys(k - 1).z : 0.0f;
    // Water factor: 0.55 at a quarter of field capacity, 1 at or above it.
    const float wf = p.fc > 0.0f ? std::clamp(0.1f + 0.9f * std::sqrt(p.st / p.fc), 0.05f, 1.0f) : 0.05f;
    float till = 1.0f;
    if (k == 1) {
      till = tilled ? 1.6f : 1.0f;
    } else if (tilled) {
      if (p.z <= till_depth) {
        till = 1.6f;
      } else if (ztop < till_depth && p.thick > 0.0f) {
        // Only the part above the tillage depth is sped up: tillage to 150 in a layer from 100 to
        // 300 gives 1 + 0.6 x 50 / 200 = 1.15.
        till = 1.0f + 0.6f * (till_depth - ztop) / p.thick;
      }
    }
    const float tf = cardinal_temp_factor(p.tmp);
    // Depth of the layer's middle, doubled; the surface layer takes that of the layer below.
    const float x = k == 1 && nly >= 2 ? sol.phys(2).z + sol.phys(1).z : p.z + ztop;
    // Falls with depth: close to 1 at x = 100, about 0.67 at x = 1000.
    const float ox = 1.0f - 0.4f * x / (0.5f * x + std::exp(18.40961f - 0.011841816f * x));
    float cs = std::min(10.0f, till * 0.9f * std::sqrt(tf * wf) * ox);
    if (k == 1) cs *= surface_rate_factor;

    // Denitrification.
    auto& mn = s.mn(k);
    float denit = 0.0f;
    if (wf >= bsn.sdnco) denit = mn.no3 * (1.0f - std::exp(-bsn.cdn * tf * s.cbn(k) / 100.0f));
    nb.denit += denit;
    // The reduced nitrate stays in no3p until the layer's end; mn.no3 still holds the value before
    // denitrification.
    const float no3p = std::max(0.0001f, mn.no3 - denit);

    // N:C of the new microbial biomass and humus.
    const float sm = p.thick / 1000.0f * 1.0e7f * p.bd * (1.0f - p.rock / 100.0f);
    const NEW_POOL_NC nc = k == 1 ? nc_from_residue(rsd.str.nitrogen + rsd.meta.nitrogen, rsd.tot_com.carbon)
                                  : nc_from_mineral_n(sm > 0.0f ? (mn.nh4 + no3p) * 1000.0f / (sm / 1000.0f) : 0.0f);

    // Potential flows of the day.
    const bool surface = k == 1;
    auto& str = s.str(k);
    auto& lig = s.lig(k);
    auto& meta = s.meta(k);
    auto& mic = s.microb(k);
    auto& hs = s.hs(k);
    auto& hp = s.hp(k);
    const float sand = p.sand;
    const float clay = p.clay;
    // Of the microbial turnover a1 is respired, asx goes to passive humus and the rest to slow
    // humus; apx is the passive share of slow humus turnover. Sand 40 and clay 20 below the
    // surface give 0.442, 0.0094 and 0.5486.
    const float a1 = surface ? 0.55f : 0.17f + 0.0068f * sand;
    const float asx = 0.003f + 0.00032f * clay;
    const float apx = std::max(0.001f, 0.05f - 0.00009f * clay);
    const float lsf = std::min(0.8f, lig.mass / (str.mass + 0.00001f));
    const float ks = (surface ? 0.0107f : 0.0132f) * std::exp(-3.0f * lsf) * cs;
    const float mr = (surface ? 0.0405f : 0.0507f) * cs;
    const float br = (surface ? 0.0164f : 0.02f * (0.25f + 0.0075f * sand)) * cs;
    const float hr = 0.000548f * cs;
    const float pr = 0.000012f * cs;
    Flow fs{str.carbon * ks, str.nitrogen * ks};
    float s_lig = lsf * fs.c;
    float s_nl = (1.0f - lsf) * fs.c;
    Flow fm{meta.carbon * mr, meta.nitrogen * mr};
    Flow fb{mic.carbon * br, mic.nitrogen * br};
    Flow fh{hs.carbon * hr, hs.nitrogen * hr};
    Flow fp{hp.carbon * pr, hp.nitrogen * pr};

    // Nitrogen the products need after respiration. These shares must match those of the carbon
    // flows below, or the limit on nitrogen would not fit what moves.
    auto needs = [&]() {
      fs.need = 0.45f * nc.ncbm * s_nl + 0.7f * nc.nchs * s_lig;
      fm.need = 0.45f * nc.ncbm * fm.c;
      fb.need = (nc.nchp * asx + (1.0f - a1 - asx) * nc.nchs) * fb.c;
      fh.need = (nc.ncbm * (1.0f - apx) + apx * nc.nchp) * fh.c;
      fp.need = nc.ncbm * fp.c;
    };
    auto balance = [&](float& deficit, float& surplus) {
      deficit = surplus = 0.0f;
      for (const Flow* f : {&fs, &fm, &fb, &fh, &fp}) {
        if (f->need > f->n) deficit += f->need - f->n;
        else surplus += f->n - f->need;
      }
    };
    needs();
    float deficit = 0.0f;
    float surplus = 0.0f;
    balance(deficit, surplus);
    // Flows short of nitrogen slow down to what the mineral pools and the other flows offer.
    const float avail = std::max(0.00001f, no3p + mn.nh4 + surplus);
    if (deficit > avail) {
      // Flows with nitrogen to spare keep their full rate. A deficit of 4 against 3 available
      // slows the others to 0.75; the structural split is scaled too, since needs() and the flows
      // read it.
      const float scale = avail / deficit;
      for (Flow* f : {&fs, &fm, &fb, &fh, &fp}) {
        if (f->need <= f->n) continue;
        f->c *= scale;
        f->n *= scale;
        if (f == &fs) {
          s_lig *= scale;
          s_nl *= scale;
        }
      }
      needs();
      balance(deficit, surplus);
    }

    // Organic phosphorus: passive humus mineralises with its nitrogen, litter P splits 80/20
    // between labile P and passive humus.
    const float pmin = std::min(hp.phosphorus, 1.4f * (fh.n + fp.n) / (hs.nitrogen + 0.000001f + hp.nitrogen) * hp.phosphorus);
    // Must come before the litter carbon is reduced, as it uses the fraction decomposed. Labile
    // and passive humus P together gain exactly plit.
    const float plit = std::min(1.0f, (fs.c + fm.c) / (str.carbon + meta.carbon + 0.000001f)) * s.tot(k).phosphorus;
    s.mp(k).lab += pmin + 0.8f * plit;
    hp.phosphorus += 0.2f * plit - pmin;
    s.tot(k).phosphorus -= plit;

    // Carbon actually moved.
    const float sx = std::min(str.carbon, fs.c);
    const float lx = std::min(lig.carbon, s_lig);
    const float mx = std::min(meta.carbon, fm.c);
    auto& fl = cbn_flows;
    fl.meta_micr = 0.45f * mx;
    fl.str_micr = 0.45f * s_nl;
    fl.str_hs = 0.7f * lx;
    fl.co2_meta = 0.55f * mx;
    fl.co2_str = 0.55f * s_nl;
    fl.micr_hs = (1.0f - a1 - asx) * fb.c;
    fl.micr_hp = asx * fb.c;
    fl.hs_micr = (1.0f - apx) * fh.c;
    fl.hs_hp = apx * fh.c;
    fl.hp_micr = fp.c;
    fl.co2_micr = a1 * fb.c;
    fl.co2_hs = 0.0f;
    fl.co2_hp = 0.0f;

    // Nitrogen carried by each flow: moved, immobilised and mineralised.
    struct Part {
      float in = 0.0f, imm = 0.0f, min = 0.0f;
    } q[9];
    // Entries 1 to 8 follow the flow numbers, while n_returned counts from 0. The donors must
    // still be unchanged here, because their C:N sets the partition.
    auto part = [&](int i, const ORGANIC_MASS& donor, float receiver_nc, float flow) {
      cbn_flow_partition(donor.carbon, donor.nitrogen, 1.0f / receiver_nc, flow, 0.0f, q[i].in, q[i].imm, q[i].min);
      fl.n_returned[i - 1] = q[i].in;
    };
    part(1, hp, nc.ncbm, fl.hp_micr);
    part(2, hs, nc.ncbm, fl.hs_micr);
    part(3, meta, nc.ncbm, fl.meta_micr);
    part(4, str, nc.ncbm, fl.str_micr);
    part(5, str, nc.nchs, fl.str_hs);
    part(6, mic, nc.nchs, fl.micr_hs);
    part(7, mic, nc.nchs, fl.micr_hp);
    part(8, hs, nc.nchp, fl.hs_hp);

    // What the partitions mineralise less what they immobilise. The receivers immobilise no
    // more than the mineral pools and the day's mineralisation hold: on a soil short of mineral
    // nitrogen each immobilisation shrinks in proportion.
    float net = 0.0f;
    for (int i = 1; i <= 8; ++i) net += q[i].min - q[i].imm;
    const float mineral = no3p + std::max(0.0f, mn.nh4);
    if (net < -mineral) {
      float min_sum = 0.0f;
      float imm_sum = 0.0f;
      for (int i = 1; i <= 8; ++i) {
        min_sum += q[i].min;
        imm_sum += q[i].imm;
      }
      // With 2 mineralised, 10 immobilised and 5 in the mineral pools, the scale is 7 / 10,
      // leaving a net of 2 - 7 = -5, which just empties them.
      const float scale = imm_sum > 0.0f ? (min_sum + mineral) / imm_sum : 0.0f;
      for (int i = 1; i <= 8; ++i) q[i].imm *= scale;
      net = -mineral;
    }

    mic.carbon += fl.hs_micr + fl.hp_micr + fl.meta_micr + fl.str_micr - fb.c;
    mic.nitrogen += q[1].in + q[2].in + q[3].in + q[4].in + q[1].imm + q[2].imm + q[3].imm + q[4].imm - q[6].in - q[7].in -
                    q[6].min - q[7].min;
    hs.carbon += fl.str_hs + fl.micr_hs - fh.c;
    hs.nitrogen += q[5].in + q[6].in + q[5].imm + q[6].imm - q[2].in - q[8].in - q[2].min - q[8].min;
    hp.carbon += fl.micr_hp + fl.hs_hp - fp.c;
    hp.nitrogen += q[7].in + q[8].in + q[7].imm + q[8].imm - q[1].in - q[1].min;
    str.carbon = std::max(1.0e-10f, str.carbon - sx);
    str.mass = std::max(1.0e-10f, str.mass - sx / 0.42f);
    str.nitrogen = std::max(0.001f, str.nitrogen - q[4].in - q[5].in - q[4].min - q[5].min);
    lig.carbon = std::max(1.0e-10f, lig.carbon - lx);
    lig.nitrogen = std::max(1.0e-10f, lig.nitrogen - s_nl);
    lig.mass = std::max(1.0e-10f, lig.mass - lx / 0.42f);
    if (meta.mass > 0.0f) {
      // Taken before carbon is removed, so mass falls in step with it: 50 carbon in 100 mass
      // losing 5 carbon loses 10 mass.
      const float cm = std::max(0.42f, meta.carbon / meta.mass);
      meta.carbon -= mx;
      meta.mass -= mx / cm;
    }
    meta.nitrogen = std::max(0.001f, meta.nitrogen - q[3].in - q[3].min);

    // The net goes to (or comes from) the mineral pools, once: a gain to ammonium, a need first
    // from ammonium, then from nitrate.
    mn.no3 = no3p;
    if (net > 0.0f) {
      mn.nh4 += net;
    } else if (net < 0.0f) {
      float need = -net;
      const float from_nh4 = std::min(need, mn.nh4);
      mn.nh4 -= from_nh4;
      need -= from_nh4;
      mn.no3 = std::max(0.0f, mn.no3 - need);
    }

    // The surface layer counts as 10 mm of soil whatever its thickness.
    const float soil_mass = k == 1 ? p.bd * 1.0e5f * (1.0f - p.rock / 100.0f) : sm;
    s.tot(k).mass = str.mass + meta.mass;
    // A percentage of soil mass, unlike the litter mass stored beside it.
    s.tot(k).carbon = soil_mass > 0.0f ? (hs.carbon + hp.carbon + mic.carbon) * 100.0f / soil_mass : 0.0f;
    closs.rsp_c += 0.3f * lx + 0.55f * (s_nl + mx) + a1 * fb.c;
  }
}
