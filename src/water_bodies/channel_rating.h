// Rating tables of the chandeg channels: depth against flow, area, width, volume and travel
// time, built once at set-up and looked up by depth, by flow rate or by volume.
#pragma once

#include "water_bodies/vk_channel_module.h"

// Builds the four table points of channel ich from its geometry (may rewrite chss).
void rating_table_build(int ich);
// Looks channel ich's table up by flow depth dep (m) into rating_result.
void rating_by_depth(int ich, float dep);
// Looks channel ich's table up by flow rate flo (m3/s) into rating_result.
void rating_by_flow(int ich, float flo);
// The point of channel ich's table at flow rate flo (m3/s) or at the water volume vol (m3) in
// the reach, by the same lookup, without touching rating_result (the lookups of the day's
// hydraulics and routing stay the latest there).
vk_channel_module::VK_RATING_POINT rating_point_by_flow(int ich, float flo);
vk_channel_module::VK_RATING_POINT rating_point_by_volume(int ich, float vol);
// The point with each field multiplied by f.
vk_channel_module::VK_RATING_POINT rating_rec_scale(const vk_channel_module::VK_RATING_POINT& pt, float f);
// The point a + (b - a) x f, field by field.
vk_channel_module::VK_RATING_POINT rating_rec_interp(const vk_channel_module::VK_RATING_POINT& a,
                                                     const vk_channel_module::VK_RATING_POINT& b, float f);
// Bottom width of a trapezoid of top width w, depth d and side slope z (horizontal per
// vertical); a trapezoid whose sides would meet above the bottom gets a bottom of half its
// top and the side slope that joins the two (z rewritten).
float channel_bottom_width(float w, float d, float& z);
// The section of channel ich's flow flo (m3/s): the rating table's point, whose water below the
// table's lowest point covers the channel's bottom (top width, water surface and wetted perimeter
// on the line of its in-bank points down to the bottom width); an empty point without water. One
// rule for both channel steps' losses of the flowing water.
vk_channel_module::VK_RATING_POINT channel_section_at_flow(int ich, float flo);
// Hydraulic radius and depth (m) of a flow of q m3/s in the reach: those of the rating lookup
// `at_flow` for that flow, except below the table's lowest in-bank point p1, where the lookup
// scales area, wetted perimeter and depth alike with the flow and so keeps p1's radius: there
// the water's own depth in the trapezoid of the in-bank points p1 and p2, at which Manning's
// flow (with the table's roughness and slope, A R^(2/3) in proportion to p1's) is q, and its
// radius.
struct FLOW_SECTION {
  float radius = 0.0f;
  float depth = 0.0f;
};
FLOW_SECTION channel_flow_section(const vk_channel_module::VK_RATING_POINT& p1,
                                  const vk_channel_module::VK_RATING_POINT& p2,
                                  const vk_channel_module::VK_RATING_POINT& at_flow, float q);

