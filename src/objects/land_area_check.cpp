#include "objects/land_area_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/con_support.h"
#include "input/printed_digits.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "platform/value_range.h"

namespace {

// The lines of a file by their line number, for the values of single lines: one pass over the
// lines places them, so that each look-up costs the same however long the file is.
class LinesByNumber {
 public:
  explicit LinesByNumber(const std::vector<dbio::TextLine>& lines) : lines_(lines) {
    if (lines.empty()) return;
    first_ = lines.front().number;
    long last = first_;
    for (const auto& l : lines) {
      first_ = std::min(first_, l.number);
      last = std::max(last, l.number);
    }
    at_.assign(static_cast<std::size_t>(last - first_ + 1), -1);
    // The first line of a number, as a search from the top finds it.
    for (std::size_t i = lines.size(); i-- > 0;) at_[static_cast<std::size_t>(lines[i].number - first_)] = static_cast<long>(i);
  }

  // The text of value `index` (from 1) of line `number`; empty when the file holds no such line
  // or the line fewer values.
  std::string value_text(long number, int index) const {
    if (at_.empty() || number < first_ || number - first_ >= static_cast<long>(at_.size())) return {};
    const long i = at_[static_cast<std::size_t>(number - first_)];
    if (i < 0) return {};
    plat::ListReader r{std::string_view(lines_[static_cast<std::size_t>(i)].text)};
    std::string t;
    for (int k = 1; k <= index; ++k) {
      t.clear();
      r >> t;
      if (!r.ok()) return {};
    }
    return t;
  }

 private:
  const std::vector<dbio::TextLine>& lines_;
  long first_ = 0;
  std::vector<long> at_;  // place in lines_ of line first_ + k, -1 where the file holds none
};

struct LandType {
  int itype;
  int first;
  int count;
};

}  // namespace

void check_land_area() {
  using namespace object_counts_module;
  const auto& oc = object_counts;
  const auto& so = objects_module::spatial_object;
  const LandType types[] = {{objects_module::OBJ_HRU, oc.first_hru, oc.hru},
                            {objects_module::OBJ_HRU_LTE, oc.first_hru_lte, oc.hru_lte}};
  double sum = 0.0, rounding = 0.0, magnitude = 0.0;
  double finest = 0.0;  // half the smallest last digit printed: the figures of the note are given to it
  auto take = [&](double half) {
    rounding += half;
    if (half > 0.0 && (finest == 0.0 || half < finest)) finest = half;
  };
  int objects = 0;
  std::string files;
  for (const LandType& t : types) {
    if (t.count < 1) continue;
    const std::string file = con_file_name(t.itype);
    std::vector<dbio::TextLine> lines;
    dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines);
    const LinesByNumber by_number(lines);
    for (int k = 1; k <= t.count; ++k) {
      const int iob = t.first + k - 1;
      if (!so.in_bounds(iob)) continue;
      const auto& o = so(iob);
      sum += o.area_ha;
      magnitude += std::fabs(o.area_ha);
      take(dbio::half_last_digit(by_number.value_text(o.con_line, 4)));
      ++objects;
    }
    files += (files.empty() ? "" : ", ") + file;
  }
  if (objects == 0) return;

  const std::string cnt(plat::rtrim(input_file_module::input_file_names.sim.object_cnt.view()));
  std::vector<dbio::TextLine> cnt_lines;
  dbio::read_text_lines(cnt, plat::INPUT_UNIT, 0, cnt_lines);
  take(dbio::half_last_digit(LinesByNumber(cnt_lines).value_text(areas_line, 2)));
  // A few float steps on top: the areas are stored as 4-byte reals.
  const double slack = 1.0e-6 * (magnitude + std::fabs(ls_area));
  const double diff = sum - ls_area;
  if (std::fabs(diff) <= rounding + slack) return;
  // The areas as printed: to the finest digit of the texts, without the float steps.
  auto printed = [finest](double v) {
    const double unit = 2.0 * finest;
    return plat::value_text(unit > 0.0 ? std::round(v / unit) * unit : v);
  };
  // Areas that do not add up are said rather than passed over.
  const std::string note = files + ": the " + std::to_string(objects) + " land objects hold " + printed(sum) +
                           " ha, but " + cnt + " line " + std::to_string(areas_line) + " gives a landscape area of " +
                           printed(ls_area) + " ha: they differ by " + printed(std::fabs(diff)) +
                           " ha, more than the " + plat::value_text(rounding) +
                           " ha their printed digits explain; the objects carry water by their own areas, the "
                           "landscape shares are taken of the area of " + cnt;
  plat::note(plat::NoteEffect::informs, note);
  plat::write_line(plat::CONSOLE, " " + note);
}

namespace {

// The printed areas of the objects of the connection files, read once per file.
class ConAreaTexts {
 public:
  // Half the last digit of the area as the object's connection line prints it.
  double half_digit(const objects_module::SPATIAL_OBJECT& o) {
    auto it = files_.find(o.itype);
    if (it == files_.end()) {
      auto f = std::make_unique<File>();
      dbio::read_text_lines(con_file_name(o.itype), plat::INPUT_UNIT, 2, f->lines);
      f->by_number = std::make_unique<LinesByNumber>(f->lines);
      it = files_.emplace(o.itype, std::move(f)).first;
    }
    return dbio::half_last_digit(it->second->by_number->value_text(o.con_line, 4));
  }

 private:
  struct File {
    std::vector<dbio::TextLine> lines;
    std::unique_ptr<LinesByNumber> by_number;
  };
  std::map<int, std::unique_ptr<File>> files_;
};

bool holds_land(int itype) {
  return itype == objects_module::OBJ_HRU || itype == objects_module::OBJ_HRU_LTE || itype == objects_module::OBJ_RU;
}
bool is_channel(int itype) { return itype == objects_module::OBJ_CHANDEG || itype == objects_module::OBJ_CHAN; }

}  // namespace

void check_received_land() {
  using namespace objects_module;
  const auto& so = spatial_object;
  ConAreaTexts texts;
  for (int iob = so.lbound(); iob <= so.ubound(); ++iob) {
    const SPATIAL_OBJECT& o = so(iob);
    const bool aquifer = o.itype == OBJ_AQU;
    // An area of 0 gives none (the per-area columns of the object stay 0): nothing to compare.
    if ((!aquifer && !is_channel(o.itype)) || !(o.area_ha > 0.0f)) continue;
    // Each source counts once, by the largest share it sends (its surface and lateral flows may
    // come as two links): the land objects by their own areas, the channels upstream of a channel
    // by their drainage areas.
    std::map<int, float> share;
    for (int k = 1; k <= o.in_tot; ++k) {
      const int src = o.obj_in(k);
      if (!so.in_bounds(src)) continue;
      const int t = so(src).itype;
      if (!holds_land(t) && (aquifer || !is_channel(t))) continue;
      float& f = share[src];
      f = std::max(f, o.frac_in(k));
    }
    if (share.empty()) continue;
    double land = 0.0, rounding = texts.half_digit(o), finest = rounding;
    for (const auto& [src, f] : share) {
      land += static_cast<double>(so(src).area_ha) * f;
      const double half = texts.half_digit(so(src));
      rounding += half * f;
      if (half > 0.0 && (finest == 0.0 || half < finest)) finest = half;
    }
    const double area = o.area_ha;
    if (land - area <= rounding + 1.0e-6 * (land + std::fabs(area))) continue;
    auto printed = [finest](double v) {
      const double unit = 2.0 * finest;
      return plat::value_text(unit > 0.0 ? std::round(v / unit) * unit : v);
    };
    // The receiver spreads what it receives over its own area: recharge over an aquifer too
    // small for the land above it raises its storage and baseflow by the ratio of the two.
    const std::string what = aquifer ? "aquifer " + o.name.str() + " receives the recharge of"
                                     : "channel " + o.name.str() + " receives the water of";
    const std::string sources = dbio::count_of(static_cast<long long>(share.size()), "source");
    const std::string note =
        con_where(iob) + ": " + what + " " + printed(land) + " ha of land (" + sources +
        (aquifer ? ", by their areas" : ", the land objects by their areas, the channels by their drainage areas") +
        "), more than its own area of " + printed(area) + " ha, by " + printed(land - area) + " ha; " +
        (aquifer ? "the aquifer spreads that recharge over its own area"
                 : "the channel's per-area values are taken of its own area") +
        " (give the area of the land it receives from)";
    plat::note(plat::NoteEffect::informs, note);
    plat::write_line(plat::CONSOLE, " " + note);
  }
}
