// Rating tables. One trapezoid convention throughout: the side slope z is horizontal per
// vertical, so at depth d above a bottom of width b the top width is b + 2 z d, the area
// (b + z d) d and the wetted perimeter b + 2 d sqrt(1 + z^2); the area never exceeds top width
// times depth. Above bankfull the flood plain rises with slope fps, that is 1 / fps horizontal
// per vertical, from the bankfull top width.
#include "water_bodies/channel_rating.h"

#include <algorithm>
#include <cmath>

#include "platform/numeric_routines.h"

using vk_channel_module::VK_RATING_POINT;

float channel_bottom_width(float w, float d, float& z) {
  if (z < 0.0f) z = 0.0f;
  float b = w - 2.0f * d * z;
  if (b <= 0.0f && d > 0.0f) {
    b = std::max(0.0f, 0.5f * w);
    z = (w - b) / (2.0f * d);
  }
  return std::max(b, 0.0f);
}

namespace {

// Flow rate and travel time of a cross-section of area a and wetted perimeter p in a reach of
// length l (km), Manning's n and slope s. No area carries no flow and holds no water, so its
// travel time is 0.
void flow_and_time(VK_RATING_POINT& pt, float a, float p, float l, float n, float s) {
  const float r = p > 0.0f ? a / p : 0.0f;
  pt.flo = manning_flow(a, r, n, s);
  const float v = manning_flow(1.0f, r, n, s);
  pt.ttime = v > 0.0f ? l / (v * 3.6f) : 0.0f;
}

enum class RatingKey { depth, flow, volume };

float key_of(const VK_RATING_POINT& p, RatingKey key) {
  switch (key) {
    case RatingKey::flow: return p.flo;
    case RatingKey::volume: return p.vol;
    default: return p.dep;
  }
}

VK_RATING_POINT rating_lookup(int ich, float x, RatingKey key) {
  using namespace vk_channel_module;
  const VK_RATING_TABLE& t = rating_tables(ich);
  const VK_RATING_POINT& p1 = t.point(1);
  const float k1 = key_of(p1, key);
  if (x < k1) {
    VK_RATING_POINT r = rating_rec_scale(p1, k1 > 0.0f ? x / k1 : 0.0f);
    r.ttime = p1.ttime;
    return r;
  }
  for (int i = 2; i <= 4; ++i) {
    const VK_RATING_POINT& lo = t.point(i - 1);
    const VK_RATING_POINT& hi = t.point(i);
    const float kh = key_of(hi, key);
    if (kh > x) {
      const float kl = key_of(lo, key);
      return rating_rec_interp(lo, hi, (x - kl) / (kh - kl));
    }
  }
  const VK_RATING_POINT& p4 = t.point(4);
  const float k4 = key_of(p4, key);
  VK_RATING_POINT r = rating_rec_scale(p4, k4 > 0.0f ? x / k4 : 0.0f);
  r.ttime = p4.ttime;
  return r;
}

}  // namespace

VK_RATING_POINT rating_rec_scale(const VK_RATING_POINT& pt, float f) {
  VK_RATING_POINT r;
  r.flo = pt.flo * f;
  r.area = pt.area * f;
  r.surf_area = pt.surf_area * f;
  r.dep = pt.dep * f;
  r.top_wid = pt.top_wid * f;
  r.vol = pt.vol * f;
  r.vol_fp = pt.vol_fp * f;
  r.vol_ch = pt.vol_ch * f;
  r.wet_perim = pt.wet_perim * f;
  r.ttime = pt.ttime * f;
  return r;
}

VK_RATING_POINT rating_rec_interp(const VK_RATING_POINT& a, const VK_RATING_POINT& b, float f) {
  VK_RATING_POINT r;
  r.flo = a.flo + (b.flo - a.flo) * f;
  r.area = a.area + (b.area - a.area) * f;
  r.surf_area = a.surf_area + (b.surf_area - a.surf_area) * f;
  r.dep = a.dep + (b.dep - a.dep) * f;
  r.top_wid = a.top_wid + (b.top_wid - a.top_wid) * f;
  r.vol = a.vol + (b.vol - a.vol) * f;
  r.vol_fp = a.vol_fp + (b.vol_fp - a.vol_fp) * f;
  r.vol_ch = a.vol_ch + (b.vol_ch - a.vol_ch) * f;
  r.wet_perim = a.wet_perim + (b.wet_perim - a.wet_perim) * f;
  r.ttime = a.ttime + (b.ttime - a.ttime) * f;
  return r;
}

void rating_table_build(int ich) {
  using namespace vk_channel_module;
  ZEVEVIV_CHANNEL_DYNAMIC& ch = vk_ch(ich);
  VK_RATING_TABLE& t = rating_tables(ich);
  const float chd = std::max(ch.chd, 0.0f);
  const float b = channel_bottom_width(ch.chw, chd, ch.chss);
  const float z = ch.chss;
  const float side = std::sqrt(1.0f + z * z);

  // In the banks: 0.1 and 1.0 times bankfull depth.
  const float in_bank[2] = {0.1f * chd, chd};
  for (int i = 1; i <= 2; ++i) {
    const float d = in_bank[i - 1];
    VK_RATING_POINT& p = t.point(i);
    p.dep = d;
    p.area = (b + z * d) * d;
    p.wet_perim = b + 2.0f * d * side;
    p.top_wid = b + 2.0f * z * d;
    p.surf_area = p.top_wid * ch.chl;
    p.vol = ch.chl * 1000.0f * p.area;
    p.vol_ch = p.vol;
    p.vol_fp = 0.0f;
    flow_and_time(p, p.area, p.wet_perim, ch.chl, ch.chn, ch.chs);
  }
  const VK_RATING_POINT bf = t.point(2);

  // On the flood plain: 0.2 and 1.0 times bankfull depth above the banks.
  const float zf = ch.fps > 0.0f ? 1.0f / ch.fps : 0.0f;
  const float fp_side = std::sqrt(1.0f + zf * zf);
  const float over[2] = {0.2f * chd, chd};
  for (int i = 3; i <= 4; ++i) {
    const float e = over[i - 3];
    VK_RATING_POINT& p = t.point(i);
    const float fp_area = (bf.top_wid + zf * e) * e;  // above the banks
    p.dep = chd + e;
    p.area = bf.area + fp_area;
    p.wet_perim = bf.wet_perim + 2.0f * e * fp_side;
    p.top_wid = bf.top_wid + 2.0f * zf * e;
    p.surf_area = p.top_wid * ch.chl;
    p.vol_fp = ch.chl * 1000.0f * fp_area;
    p.vol_ch = bf.vol;
    p.vol = p.vol_fp + bf.vol;
    flow_and_time(p, p.area, p.wet_perim, ch.chl, ch.fpn, ch.chs);
  }
}

void rating_by_depth(int ich, float dep) { vk_channel_module::rating_result = rating_lookup(ich, dep, RatingKey::depth); }

void rating_by_flow(int ich, float flo) { vk_channel_module::rating_result = rating_lookup(ich, flo, RatingKey::flow); }

VK_RATING_POINT rating_point_by_flow(int ich, float flo) { return rating_lookup(ich, flo, RatingKey::flow); }

VK_RATING_POINT rating_point_by_volume(int ich, float vol) { return rating_lookup(ich, vol, RatingKey::volume); }

namespace {

// The rating point p of channel ich's table, looked up by a key below the table's lowest point
// (below_lowest), with the shallow water covering the channel's bottom: its top width, water
// surface and wetted perimeter on the in-bank lines through the lowest point and bankfull at the
// point's depth (in a trapezoid all are linear in depth), which meet the bottom width at depth 0.
VK_RATING_POINT channel_section_covering_bottom(int ich, VK_RATING_POINT p, bool below_lowest) {
  const vk_channel_module::VK_RATING_TABLE& t = vk_channel_module::rating_tables(ich);
  const VK_RATING_POINT& p1 = t.point(1);
  const VK_RATING_POINT& p2 = t.point(2);
  if (below_lowest && p2.dep > p1.dep) {
    p.top_wid = p1.top_wid + (p2.top_wid - p1.top_wid) * (p.dep - p1.dep) / (p2.dep - p1.dep);
    p.wet_perim = p1.wet_perim + (p2.wet_perim - p1.wet_perim) * (p.dep - p1.dep) / (p2.dep - p1.dep);
    p.surf_area = p.top_wid * vk_channel_module::vk_ch(ich).chl;
  }
  return p;
}

}  // namespace

// Below the table's lowest point the lookup scales every field with the flow, the widths too, but
// the shallow water still covers the channel's bottom (channel_section_covering_bottom).
VK_RATING_POINT channel_section_at_flow(int ich, float flo) {
  if (!(flo > 0.0f)) return VK_RATING_POINT{};
  const bool below_lowest = flo < vk_channel_module::rating_tables(ich).point(1).flo;
  return channel_section_covering_bottom(ich, rating_point_by_flow(ich, flo), below_lowest);
}

FLOW_SECTION channel_flow_section(const VK_RATING_POINT& p1, const VK_RATING_POINT& p2, const VK_RATING_POINT& at_flow,
                                  float q) {
  FLOW_SECTION f{at_flow.wet_perim > 1.0e-6f ? at_flow.area / at_flow.wet_perim : 0.0f, at_flow.dep};
  if (!(q > 0.0f) || !(q < p1.flo) || !(p1.dep > 0.0f) || !(p1.area > 0.0f) || !(p1.wet_perim > 0.0f)) return f;
  // The trapezoid of the table's in-bank points: top width b + 2 z d.
  const float z = p2.dep > p1.dep ? std::max(0.0f, (p2.top_wid - p1.top_wid) / (2.0f * (p2.dep - p1.dep))) : 0.0f;
  const float b = std::max(0.0f, p1.top_wid - 2.0f * z * p1.dep);
  const float side = 2.0f * std::sqrt(1.0f + z * z);
  const float r1 = p1.area / p1.wet_perim;
  // Manning's flow at depth d relative to the table's lowest point, same roughness and slope.
  const auto flow_at = [&](float d, float& r) {
    const float a = (b + z * d) * d;
    const float perim = b + side * d;
    r = perim > 0.0f ? a / perim : 0.0f;
    return p1.flo * (a / p1.area) * std::pow(r / r1, 2.0f / 3.0f);
  };
  float lo = 0.0f, hi = p1.dep, r = 0.0f;
  for (int i = 0; i < 40; ++i) {
    const float d = 0.5f * (lo + hi);
    if (flow_at(d, r) < q) {
      lo = d;
    } else {
      hi = d;
    }
  }
  flow_at(hi, r);
  return {r, hi};
}
