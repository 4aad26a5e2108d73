// The daily step of routing units.
#pragma once

#include <cstddef>
#include <cstring>

#include "control/run_needs_module.h"
#include "hru/unit_hydrograph.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "platform/farray.h"
#include "platform/four_lanes.h"

// The day of the routing unit of object iob.
void ru_control(int iob);

// What the readers of a routing unit's outflow take by its links alone, by hydrograph 1..5: the
// receiver of an outflow link takes the hydrograph the link carries (and its masses), and the
// link's outflow line prints them; a land receiver (and every element of a receiving unit) takes
// a total as its surface, lateral and tile parts, and a unit that is an element of another unit
// passes all of them on, so that each of these reads every hydrograph. The total and recharge
// are always summed (the unit's day hydrograph and object tables take them); the masses of the
// total always (the object tables print them).
run_needs_module::RU_OUTFLOW_READ ru_outflow_read_by_links(const objects_module::SPATIAL_OBJECT& unit);

// Decides, for every routing unit, what is read of its outflow: its links (above), the object
// print requests for its hydrographs (one pass over the requests) and the sub-daily steps, which
// read every hydrograph. The unit's hydrographs and masses that nothing reads are left at the
// zeros they are cleared to each day: summing them would change nothing that any table or later
// day reads.
void decide_ru_outflow_reads(plat::Array1<run_needs_module::RU_OUTFLOW_READ>& reads);

// to[i] = to[i] + f x from[i] for i < n, four values at a time and the rest one by one: each value
// takes the same product and sum as in the one-by-one loop, so the results are the same bits.
// The two runs do not overlap in part (a unit's lists and an element's are different objects).
inline void add_scaled_run(float* to, float f, const float* from, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const plat::Float4 t = plat::load4(to + i) + f * plat::load4(from + i);
    plat::store4(to + i, t);
  }
  // The last one to three values, each on its own: a pair, then a single one.
  const int rest = n - i;
  if (rest & 2) {
    to[i] = to[i] + f * from[i];
    to[i + 1] = to[i + 1] + f * from[i + 1];
    i += 2;
  }
  if (rest & 1) to[i] = to[i] + f * from[i];
}

// to1[i] = to1[i] + f1 x from1[i] and to2[i] = to2[i] + f2 x from2[i] for i < n: the runs of
// one to four and of eight values (the lengths that constituent groups mostly have) are written
// out, four values at a time where they fill the lanes, the others go as add_scaled_run. Each
// value takes the same product and sum as in the one-by-one loop. The four runs do not overlap
// in part.
inline void add_scaled_pair(float* to1, float f1, const float* from1, float* to2, float f2, const float* from2,
                            int n) {
  auto four = [](float* to, float f, const float* from) {
    plat::store4(to, plat::load4(to) + f * plat::load4(from));
  };
  switch (n) {
    case 8:
      four(to1 + 4, f1, from1 + 4);
      four(to2 + 4, f2, from2 + 4);
      [[fallthrough]];
    case 4:
      four(to1, f1, from1);
      four(to2, f2, from2);
      return;
    case 3:
      to1[2] = to1[2] + f1 * from1[2];
      to2[2] = to2[2] + f2 * from2[2];
      [[fallthrough]];
    case 2:
      to1[1] = to1[1] + f1 * from1[1];
      to2[1] = to2[1] + f2 * from2[1];
      [[fallthrough]];
    case 1:
      to1[0] = to1[0] + f1 * from1[0];
      to2[0] = to2[0] + f2 * from2[0];
      return;
    default:
      add_scaled_run(to1, f1, from1, n);
      add_scaled_run(to2, f2, from2, n);
      return;
  }
}

// An element's share of one of its outflow hydrographs added into a unit's records: the share
// h = ef x (from x ratio) field by field (with no ratio, ef x from) at the temperature of
// `from`, then to = to + h and, where `also` is given, also = also + h, each temperature mixed
// by flow; h is left in `share` where one is given. The fields flo .. lag go four at a time, gravel and
// temperature one by one: every field takes the products and sums of hyd_mult_hyd,
// hyd_mult_const and hyd_add in their order, so the records get the same bits.
static_assert(offsetof(hydrograph_module::HYDROGRAPH, grv) == 16 * sizeof(float) &&
                  offsetof(hydrograph_module::HYDROGRAPH, temp) == 17 * sizeof(float),
              "the fields flo .. lag lie side by side before gravel and temperature");
[[gnu::always_inline]] inline void ru_add_share(hydrograph_module::HYDROGRAPH& to, hydrograph_module::HYDROGRAPH* also,
                                                hydrograph_module::HYDROGRAPH* share,
                                                const hydrograph_module::HYDROGRAPH& from,
                                                const hydrograph_module::HYDROGRAPH* ratio, float ef) {
  using hydrograph_module::HYDROGRAPH;
  using plat::Float4;
  // Four lanes written out, not a loop, so that they stay in registers.
  const float* const f = &from.flo;
  Float4 h0 = plat::load4(f), h1 = plat::load4(f + 4), h2 = plat::load4(f + 8), h3 = plat::load4(f + 12);
  float grv = from.grv;
  if (ratio) {
    const float* const r = &ratio->flo;
    h0 = h0 * plat::load4(r);
    h1 = h1 * plat::load4(r + 4);
    h2 = h2 * plat::load4(r + 8);
    h3 = h3 * plat::load4(r + 12);
    grv = grv * ratio->grv;
  }
  h0 = ef * h0;
  h1 = ef * h1;
  h2 = ef * h2;
  h3 = ef * h3;
  grv = ef * grv;
  if (share) {
    float* const s = &share->flo;
    plat::store4(s, h0);
    plat::store4(s + 4, h1);
    plat::store4(s + 8, h2);
    plat::store4(s + 12, h3);
    share->grv = grv;
    share->temp = from.temp;
  }
  const float hflo = h0[0];
  // Always in line, so that the four lanes stay in registers.
  auto add_into = [&](HYDROGRAPH& r) __attribute__((always_inline)) {
    // hyd_mix_temp(r, h), with the receiver's volume before the sum.
    const float q = r.flo + hflo;
    const float t = q > 1.0e-6f ? (r.flo * r.temp + hflo * from.temp) / q : 0.0f;
    float* const p = &r.flo;
    plat::store4(p, plat::load4(p) + h0);
    plat::store4(p + 4, plat::load4(p + 4) + h1);
    plat::store4(p + 8, plat::load4(p + 8) + h2);
    plat::store4(p + 12, plat::load4(p + 12) + h3);
    r.grv = r.grv + grv;
    r.temp = t;
  };
  add_into(to);
  if (also) add_into(*also);
}
