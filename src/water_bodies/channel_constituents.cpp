#include "water_bodies/channel_constituents.h"

#include <algorithm>
#include <cmath>

#include "objects/aqu_cha_module.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/vk_channel_module.h"

namespace vkm = vk_channel_module;
using constituent_mass_module::constituent_catalog;
using BALANCE_LIST = plat::Array1<vkm::CH_SALT_RECORD>;

namespace {

constexpr float kLeastOutflow = 1.e-6f;  // m3: the least outflow the channel step counts as flow

// The day's balance list of a group for the current channel, created at the group's count
// when set-up left it empty.
BALANCE_LIST& balance_list(plat::Array1<BALANCE_LIST, 0>& all, int ich, int n) {
  auto& list = all(ich);
  if (!list.allocated() || list.size() != n) list.allocate(1, n);
  return list;
}

void ensure(plat::Array1<float>& a, int n) {
  if (!a.allocated() || a.size() != n) a.allocate(1, n, 0.0f);
}

void group_share(const plat::Array1<float>& src, float share, plat::Array1<float>& in, BALANCE_LIST& bal) {
  for (int k = 1; k <= bal.ubound(); ++k) {
    const float gw = share * src(k);
    bal(k)(vkm::SF_GW) = gw;
    in(k) += gw;
  }
}

// The outflow takes the inflow masses; seepage takes share `lost_share` of each mass.
void group_seepage(const plat::Array1<float>& in, plat::Array1<float>& out, float lost_share, BALANCE_LIST& bal) {
  for (int k = 1; k <= bal.ubound(); ++k) {
    float m = in(k);
    const float lost = std::min(m, m * lost_share);
    bal(k)(vkm::SF_SEEP) = lost;
    out(k) = m - lost;
  }
}

void group_routing(plat::Array1<float>& out, plat::Array1<float>& stored, float c, int n) {
  for (int k = 1; k <= n; ++k) {
    const float total = out(k) + stored(k);
    out(k) = c * total;
    stored(k) = total - out(k);
  }
}

void group_balance(const plat::Array1<float>& in, const plat::Array1<float>& in_stored, const plat::Array1<float>& out,
                   const plat::Array1<float>& stored, float water, BALANCE_LIST& bal) {
  for (int k = 1; k <= bal.ubound(); ++k) {
    // The inflow holds the aquifer part once; the gw entry shows that part again on its own. The
    // inflow's share that joined the store for the aquifer to take counts with the inflow.
    bal(k)(vkm::SF_IN) = in_stored.in_bounds(k) ? in(k) + in_stored(k) : in(k);
    bal(k)(vkm::SF_OUT) = out(k);
    bal(k)(vkm::SF_MASS) = stored(k);
    // 0 at an outflow of 1e-6 m3 or less, not only at none: the salt a drying reach keeps over
    // its vanishing water would otherwise give concentrations beyond the range of a real.
    bal(k)(vkm::SF_CONC) = water > kLeastOutflow ? out(k) * 1000.0f / water : 0.0f;
  }
}

}  // namespace

void channel_cs_aquifer_share(vkm::CHANNEL_DAY& day, int iaq, float share) {
  auto& links = aqu_cha_module::aqu_cha_cs;
  if (!links.in_bounds(iaq)) return;
  const auto& src = links(iaq);
  const int nsalt = constituent_catalog.salt_list.num;
  const int ncs = constituent_catalog.cs_list.num;
  if (nsalt > 0 && src.salt.allocated()) {
    ensure(day.cs_in_work.salt, nsalt);
    group_share(src.salt, share, day.cs_in_work.salt, balance_list(vkm::ch_salt_d, day.ich, nsalt));
  }
  if (ncs > 0 && src.cs.allocated()) {
    ensure(day.cs_in_work.cs, ncs);
    group_share(src.cs, share, day.cs_in_work.cs, balance_list(vkm::ch_cs_d, day.ich, ncs));
  }
}

float channel_dissolved_kept_share(float water, float seep, float left) {
  if (!(water > 0.0f) || !(seep > 0.0f)) return 1.0f;
  if (!(left > 0.0f)) return 0.0f;
  const float kept = std::min(left, water) / water;
  const float evap = std::max(0.0f, water - seep - left);
  return std::clamp(std::pow(kept, seep / (seep + evap)), 0.0f, 1.0f);
}

void channel_cs_seepage(vkm::CHANNEL_DAY& day, float water, float seep, float left) {
  const int nsalt = constituent_catalog.salt_list.num;
  const int ncs = constituent_catalog.cs_list.num;
  // Seepage cut to the water present; without evaporation the water left is the rest of it.
  // The seepage leaves at the concentration the day's evaporation raises, so that salt
  // does not stay behind in water the air and the bed took whole.
  const float s = water > 0.0f ? std::clamp(seep, 0.0f, water) : 0.0f;
  const float lost = 1.0f - channel_dissolved_kept_share(water, s, left < 0.0f ? water - s : std::min(left, water - s));
  if (nsalt > 0) {
    ensure(day.cs_in_work.salt, nsalt);
    ensure(day.cs_out_work.salt, nsalt);
    group_seepage(day.cs_in_work.salt, day.cs_out_work.salt, lost, balance_list(vkm::ch_salt_d, day.ich, nsalt));
  }
  if (ncs > 0) {
    ensure(day.cs_in_work.cs, ncs);
    ensure(day.cs_out_work.cs, ncs);
    group_seepage(day.cs_in_work.cs, day.cs_out_work.cs, lost, balance_list(vkm::ch_cs_d, day.ich, ncs));
  }
}

void channel_cs_routing(vkm::CHANNEL_DAY& day, float c) {
  const int nsalt = constituent_catalog.salt_list.num;
  const int ncs = constituent_catalog.cs_list.num;
  auto& stored = vkm::ch_water(day.ich);
  if (nsalt > 0) {
    ensure(day.cs_out_work.salt, nsalt);
    ensure(stored.salt, nsalt);
    group_routing(day.cs_out_work.salt, stored.salt, c, nsalt);
  }
  if (ncs > 0) {
    ensure(day.cs_out_work.cs, ncs);
    ensure(stored.cs, ncs);
    group_routing(day.cs_out_work.cs, stored.cs, c, ncs);
  }
}

void channel_cs_balance(vkm::CHANNEL_DAY& day, float outflow_water) {
  const int nsalt = constituent_catalog.salt_list.num;
  const int ncs = constituent_catalog.cs_list.num;
  const auto& stored = vkm::ch_water(day.ich);
  if (nsalt > 0 && stored.salt.allocated()) {
    ensure(day.cs_in_work.salt, nsalt);
    ensure(day.cs_out_work.salt, nsalt);
    group_balance(day.cs_in_work.salt, day.salt_in_stored, day.cs_out_work.salt, stored.salt, outflow_water,
                  balance_list(vkm::ch_salt_d, day.ich, nsalt));
  }
  if (ncs > 0 && stored.cs.allocated()) {
    ensure(day.cs_in_work.cs, ncs);
    ensure(day.cs_out_work.cs, ncs);
    group_balance(day.cs_in_work.cs, day.cs_in_stored, day.cs_out_work.cs, stored.cs, outflow_water,
                  balance_list(vkm::ch_cs_d, day.ich, ncs));
  }
}
