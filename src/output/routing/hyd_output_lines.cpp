#include "output/routing/hyd_output_lines.h"

#include <cmath>
#include <string>

#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "output/routing/hyd_output_module.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace hyd_output_lines {

namespace {

using hydrograph_module::HYDROGRAPH;

constexpr std::size_t REAL_WIDTH = 15;

// A real of a free-format line: seven significant digits in fixed form for 0.1 <= |x| < 1e7,
// otherwise one digit before the point and seven after, with an exponent. Zero takes the
// exponent form, which the G edit does not give it: its field is replaced by the E form of the
// same zero.
void zeros_in_exponent_form(std::string& line, const float* v, int n) {
  static const std::string zero = plat::sfmt("(1pe15.7)", 0.0f);
  static const std::string minus_zero = plat::sfmt("(1pe15.7)", -0.0f);
  const std::size_t first = line.size() - REAL_WIDTH * static_cast<std::size_t>(n);
  for (int k = 0; k < n; ++k) {
    if (v[k] != 0.0f) continue;
    line.replace(first + REAL_WIDTH * static_cast<std::size_t>(k), REAL_WIDTH, std::signbit(v[k]) ? minus_zero : zero);
  }
}

// The 18 fields in record order, with `lead` reals before them.
template <int Lead>
struct Reals {
  float v[Lead + 18];
  Reals(const float* lead, const HYDROGRAPH& h) {
    for (int k = 0; k < Lead; ++k) v[k] = lead[k];
    int k = Lead;
#define X(f) v[k++] = h.f;
    PLOV_HYD_SUM_FIELDS(X)
#undef X
    v[k] = h.temp;
  }
};

}  // namespace

void link_line(int unit, bool csv, const objects_module::SPATIAL_OBJECT& o, std::string_view link_type, int link_no,
               std::string_view htyp, float frac, const HYDROGRAPH& h) {
  static const plat::Format& text = plat::format("(1x,4i12,1x,a,a,a,i12,1x,a,19(1pg15.7))");
  static const plat::Format& comma = plat::format(landscape_lines::csv_format);
  const auto& t = time_module::sim_time;
  const Reals<1> r(&frac, h);
  auto items = [&](plat::FmtWriter& w) {
    w << t.jday << t.mon << t.day << t.yr << o.name << o.type << link_type << link_no << htyp;
    w.items(r.v, 19);
  };
  std::string& line = hyd_output_module::line_text;
  {
    plat::FmtWriter w(line, text);
    items(w);
  }
  zeros_in_exponent_form(line, r.v, 19);
  plat::write_line(unit, line);
  if (csv) {
    plat::FmtWriter w(unit + plat::TABLE_CSV_OFFSET, comma);
    items(w);
  }
}

void deposition_line(int unit, bool csv, const objects_module::SPATIAL_OBJECT& o, const HYDROGRAPH& h) {
  static const plat::Format& text = plat::format("(1x,4i12,1x,a,a,18(1pg15.7))");
  static const plat::Format& comma = plat::format(landscape_lines::csv_format);
  const auto& t = time_module::sim_time;
  const Reals<0> r(nullptr, h);
  auto items = [&](plat::FmtWriter& w) {
    w << t.jday << t.mon << t.day << t.yr << o.name << o.type;
    w.items(r.v, 18);
  };
  std::string& line = hyd_output_module::line_text;
  {
    plat::FmtWriter w(line, text);
    items(w);
  }
  zeros_in_exponent_form(line, r.v, 18);
  plat::write_line(unit, line);
  if (csv) {
    plat::FmtWriter w(unit + plat::TABLE_CSV_OFFSET, comma);
    items(w);
  }
}

}  // namespace hyd_output_lines
