/*
 * Builds the heading line of a print request's file from its kind code, and that of its salt or
 * other-constituent twin, and writes them to a unit. The date and object fields come first, then
 * the value names in the order the daily writers print them.
 */
#include "output/routing/object_prt_files.h"

#include <vector>

#include "objects/hydrograph.h"
#include "output/landscape/lsout_frame.h"
#include "platform/format.h"
#include "platform/units.h"

namespace object_prt_files {

namespace {

using lsout::right_field;

// With the blank that lead_text puts in front, the four date names end at columns 12, 24, 36 and
// 48, matching the 4i12 of plant_lines.
const char* const LEAD[6] = {"       jday", "         mon", "         day", "          yr ", "  name      ", "  type"};

std::string lead_text() {
  std::string s = " ";
  for (const char* f : LEAD) s += f;
  return s;
}

// The plant heading record: 13 names left-aligned in 15.
std::vector<std::string> plant_record() {
  std::vector<std::string> r = {"     name      "};
  for (const char* n : {"growing", "dormant", "lai", "can_hgt", "root_dep", "phuacc", "tot_m", "ab_gr_m", "leaf_m",
                        "root_m", "stem_m", "seed_m"})
    r.push_back(lsout::lead_field(n, 15, 0));
  return r;
}

}  // namespace

std::string heading(int kind_code) {
  std::string s;
  if (kind_code >= 1 && kind_code <= 5) {
    s = lead_text() + right_field("flo", 17);
    // flo takes the first place, so the loop starts at 1; 1 + 16 names and null head the 18
    // hydrograph values.
    for (int i = 1; i < 17; ++i) s += right_field(hydrograph_module::hyd_headings[i], 15);
    s += right_field("null", 15);
  } else if (kind_code == 6) {
    s = lead_text();
    for (int l = 1; l <= 10; ++l) s += right_field("st_mm_" + std::to_string(l), 15);
  } else if (kind_code == 9) {
    // The six leading fields and the plant record twice, laid out like two plants' values.
    const auto p = plant_record();
    // The 32 items cross the format groups: 4a takes the date, 16(4x,a) the object's name and
    // type, 13 plant names and one of the second copy, 2a the next two, the last group the
    // remaining ten.
    plat::FmtWriter w(s, "(1x,4a,16(4x,a),2a,14(4x,a))");
    for (const char* f : LEAD) w << f;
    for (int copy = 0; copy < 2; ++copy)
      for (const auto& f : p) w << f;
  } else if (kind_code == 10) {
    s = lead_text();
    for (const char* n : {"inflo", "outflo", "tl", "ev", "ch_stor_init", "ch_stor", "fp_stor_init", "fp_stor",
                          "tot_stor_init", "tot_stor", "wet_stor_init", "wet_stor"})
      s += right_field(n, 13) + "  ";
  }
  return s;
}

std::string twin_heading(bool salt) {
  static constexpr const char* SALT[] = {"so4_kg", "ca_kg", "mg_kg", "na_kg", "k_kg", "cl_kg", "co3_kg", "hco3_kg"};
  static constexpr const char* CS[] = {"seo4_kg", "seo3_kg", "bor_kg"};
  std::string s = lead_text();
  if (salt) {
    for (const char* n : SALT) s += right_field(n, 15);
  } else {
    for (const char* n : CS) s += right_field(n, 15);
  }
  return s;
}

void write_heading(int unit, int kind_code) {
  const std::string s = heading(kind_code);
  // Kinds 7 and 8, and code 0 of an unknown kind, give an empty heading, so no blank line is
  // written.
  if (!s.empty()) plat::write_line(unit, s);
}

void write_twin_heading(int unit, bool salt) {
  plat::write_line(unit, twin_heading(salt));
}

}  // namespace object_prt_files
