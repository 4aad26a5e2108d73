/*
 * Books the day's precipitation as snow or rain, then melts the pack, fresh snow included, into
 * net precipitation. Pack and temperature persist in the HRU record, so a second call advances
 * them again.
 */
#include "hru/snow.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"

void snow_hru_day(hru_module::HRU_RECORD& h, float tave, float tmax, int jday, int steps,
                  plat::Array1<float>& precip_steps, float& precip_net, float& snofall, float& snomlt) {
  // The pack temperature follows the air temperature with a lag; it belongs to this HRU's pack.
  h.sno_tmp = (1.0f - h.snomelt_lag) * h.sno_tmp + h.snomelt_lag * tave;

  snofall = 0.0f;
  // A day is all snow or all rain; a mean at the threshold is snow.
  if (tave <= h.snofall_tmp) {
    snofall = precip_net;
    h.sno_mm += precip_net;
    precip_net = 0.0f;
    if (steps > 1) precip_steps.fill(0.0f);
  }

  snomlt = 0.0f;
  if (tmax > h.snomelt_tmp && h.sno_mm > 0.0f) {
    // Melt factor following the season: the mean of the two solstice factors on day 81.
    const float f = (h.snomelt_max + h.snomelt_min) / 2.0f +
                    (h.snomelt_max - h.snomelt_min) / 2.0f * std::sin(static_cast<float>(jday - 81) / 58.09f);
    float cover = 1.0f;
    // A zero snocov_max skips this branch, so r never divides by zero.
    if (h.sno_mm < h.snocov_max) {
      const float r = h.sno_mm / h.snocov_max;
      cover = r / (r + std::exp(h.snocov_coef1 - h.snocov_coef2 * r));
    }
    // Pack at 2, tmax 6, threshold 1, f 4 and cover 0.5 give (4 - 1) x 4 x 0.5 = 6 mm, if the pack
    // holds it.
    float melt = ((h.sno_tmp + tmax) / 2.0f - h.snomelt_tmp) * f * cover;
    melt = std::min(std::max(0.0f, melt), h.sno_mm);
    snomlt = melt;
    h.sno_mm -= melt;
    precip_net = std::max(0.0f, precip_net + melt);
    if (steps > 1) {
      for (auto& p : precip_steps) p += melt / static_cast<float>(steps);
    }
  }
}

void snow_step(hru_module::HRU_DAY& day) {
  using namespace hru_module;
  const int j = day.ihru;
  auto& w = day.w;
  snow_hru_day(hru(j), w.tave, w.tmax, time_module::sim_time.jday, time_module::sim_time.step, w.precip_steps,
               day.precip_net, day.snofall, day.snomlt);
}
