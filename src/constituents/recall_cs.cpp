#include "constituents/recall_cs.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/recall_cs_module.h"
#include "control/time_module.h"
#include "input/recall_module.h"
#include "input/record_check.h"
#include "input/recall_read.h"
#include "input/result_note.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "water_bodies/vk_channel_module.h"

using constituent_mass_module::CONSTITUENT_MASS;
using recall_cs_module::RECALL_CONSTITUENT_SERIES;

namespace {

// Which list of a CONSTITUENT_MASS a series file fills.
using GroupList = plat::Array1<float> CONSTITUENT_MASS::*;

// A data-file name is a plain path below the project folder: not absolute, no ".." part.
bool inside_project(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

[[noreturn]] void stop_at(std::string_view file, long line, const std::string& what) {
  dbio::stop_at({file, line}, what);
}

// The data file of record r: title (its first word "Incoming" marks water entering from outside
// the watershed), year count, header, then one line per time step: jday, month, day, year, two
// words, then one load per constituent of the group. A line of year Y goes to year column
// Y - first simulated year + 1 at the position of its day of year (daily), month (monthly) or 1
// (yearly); years before the run and beyond the year count are passed over. Without a line of the
// first simulated year or later nothing is stored. A period that no line gives stays 0 (noted);
// a period given twice or out of order stops naming the line.
void read_data_file(RECALL_CONSTITUENT_SERIES& rec, GroupList list, int n, float frac, std::string_view index_file,
                    long index_line) {
  const std::string name = rec.filename.str();
  if (!inside_project(name)) {
    stop_at(index_file, index_line, "data file " + name + " lies outside the project folder");
  }
  std::vector<dbio::TextLine> lines;
  std::vector<std::string> leading;
  const int st = dbio::read_text_lines(name, plat::SERIES_UNIT, 3, lines, &leading);
  if (st < 0) stop_at(index_file, index_line, "data file " + name + " cannot be opened");
  if (st == 0) stop_at(name, static_cast<long>(leading.size()), dbio::file_ends_before("its data lines"));

  {
    plat::ListReader r{std::string_view(leading[0])};
    std::string first;
    r >> first;
    rec.source_kind = first == "Incoming" ? 2 : 1;
  }
  int years = 0;
  {
    plat::ListReader r{std::string_view(leading[1])};
    r >> years;
    dbio::line_read_ok(r, {name, 2}, dbio::OnBad::stop, "the year count is missing");
  }
  years = dbio::bounded_count({name, 2}, years, 1, 1000, "the year count", "the most years a series may hold");
  const int rows = rec.typ == 1 ? 366 : rec.typ == 2 ? 12 : 1;
  const auto& t = time_module::sim_time;
  const int first_year = t.yr_start;
  // The series is used from its first line of the first simulated year or later: a series that
  // begins in a later year is stored at its own years of the run, so that it applies on the days
  // it covers and adds nothing before them. Such a series was dropped for the whole run.
  int begins = 0;  // year of the first line used
  int first_head[4] = {0, 0, 0, 0}, last_head[4] = {0, 0, 0, 0};
  for (const auto& l : lines) {
    plat::ListReader r{std::string_view(l.text)};
    int head[4] = {0, 0, 0, 0};
    r.items(head, 4);
    if (!r.ok() || head[3] < first_year) continue;
    if (begins == 0) {
      begins = head[3];
      std::copy(head, head + 4, first_head);
    }
    std::copy(head, head + 4, last_head);
  }
  const int later_years = begins > first_year ? begins - first_year : 0;
  rec.series.allocate(1, rows, 1, years + later_years);
  for (int c = 1; c <= years + later_years; ++c)
    for (int p = 1; p <= rows; ++p) (rec.series(p, c).*list).allocate(1, n, 0.f);
  const bool has_first_year = begins > 0;
  if (!has_first_year) {
    // Nothing of the series is used: say so, since the source then adds no load at all.
    dbio::note_result_change(name + ": every data line lies before the simulation's start year " +
                             std::to_string(first_year) + "; the series of record " + rec.name.str() + " stays 0");
  } else {
    const bool daily = rec.typ == 1;
    const int code = daily ? 1 : rec.typ == 2 ? 2 : 3;
    if (!series_covers_run(code, {0, first_head[0], first_head[1], first_head[3]},
                           {0, last_head[0], last_head[1], last_head[3]})) {
      auto period = [&](const int* d) {
        if (daily) return "day " + std::to_string(d[0]) + " of " + std::to_string(d[3]);
        if (rec.typ == 2) return "month " + std::to_string(d[1]) + " of " + std::to_string(d[3]);
        return "the year " + std::to_string(d[3]);
      };
      dbio::note_result_change(name + ": the series of record " + rec.name.str() + " covers " + period(first_head) +
                               " to " + period(last_head) + ", not every day of the run (" + recall_run_span() +
                               "); on the days it does not cover it adds nothing");
    }
  }
  // A file that ends before the last period of the years its count announces is noted.
  if (!lines.empty()) {
    int first[4] = {0, 0, 0, 0}, last[4] = {0, 0, 0, 0};
    plat::ListReader rf{std::string_view(lines.front().text)};
    rf.items(first, 4);
    plat::ListReader rl{std::string_view(lines.back().text)};
    rl.items(last, 4);
    if (rf.ok() && rl.ok()) {
      dbio::note_series_ends_early(name, lines.back().number, last[0], last[1], last[3], first[3], years,
                                   rec.typ == 1 ? "day" : rec.typ == 2 ? "month" : "year");
    }
  }
  std::vector<float> v(static_cast<std::size_t>(n));
  std::vector<SeriesDate> order;
  order.reserve(lines.size());
  for (const auto& l : lines) {
    plat::ListReader r{std::string_view(l.text)};
    int jday = 0, mon = 0, day = 0, yr = 0;
    std::string word, label;
    r >> jday >> mon >> day >> yr >> word >> label;
    if (n > 0) r.items(v.data(), n);
    dbio::line_read_ok(r, {name, l.number}, dbio::OnBad::stop, "the line holds fewer values than constituents");
    if (jday < 1 || jday > 366) stop_at(name, l.number, "day of year " + std::to_string(jday) + " is outside 1 to 366");
    if (mon < 1 || mon > 12) stop_at(name, l.number, "month " + std::to_string(mon) + " is outside 1 to 12");
    if (day < 1 || day > 31) stop_at(name, l.number, "day " + std::to_string(day) + " is outside 1 to 31");
    order.push_back({l.number, jday, mon, yr});
    rec.end_yr = yr;
    if (!has_first_year || yr < first_year) continue;
    if (rec.start_yr == 0) rec.start_yr = yr;
    const int c = yr - first_year + 1;
    if (c > years + later_years) continue;
    const int p = rec.typ == 1 ? jday : rec.typ == 2 ? mon : 1;
    auto& dest = rec.series(p, c).*list;
    for (int k = 1; k <= n; ++k) dest(k) = v[static_cast<std::size_t>(k - 1)] * frac;
  }
  // A period no line gives stays 0, with a counted note; a repeat or a line out of order stops,
  // where one line would overwrite another.
  check_series_order(name, "record " + rec.name.str(), rec.typ, order, 1, true);
}

// "cs_fract_ptsrc": a heading line, the number of lines that follow, then per line a record id
// and its fraction.
void read_fractions(int highest) {
  auto& frac = recall_cs_module::cs_ptsrc_frac;
  const char* file = "cs_fract_ptsrc";
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(file, plat::SERIES_UNIT, 1, lines) < 0) return;
  frac.allocate(1, highest, 1.f);
  if (lines.empty()) stop_at(file, 1, dbio::file_ends_before("its line count"));
  int cnt = 0;
  {
    plat::ListReader r{std::string_view(lines[0].text)};
    r >> cnt;
    dbio::line_read_ok(r, {file, lines[0].number}, dbio::OnBad::stop, "the line count is missing");
  }
  cnt = dbio::bounded_count({file, lines[0].number}, cnt, 0, static_cast<long long>(lines.size()) - 1,
                            "the line count", "the lines that follow it");
  for (int k = 1; k <= cnt; ++k) {
    const auto& l = lines[static_cast<std::size_t>(k)];
    plat::ListReader r{std::string_view(l.text)};
    int id = 0;
    float f = 1.f;
    r >> id >> f;
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "the line needs a record id and a fraction");
    if (id < 1 || id > highest) {
      stop_at(file, l.number, "record " + std::to_string(id) + " is outside 1 to " + std::to_string(highest) +
                                  " (the records of cs_recall.rec)");
    }
    frac(id) = f;
  }
}

// The index file: a title and a header, then per line an id (the recall object's number), a
// name, the series type (1 daily, 2 monthly, 3 yearly, 4 average annual) and the data file.
void read_index(const char* file, plat::Array1<RECALL_CONSTITUENT_SERIES, 0>& db, plat::Array1<CONSTITUENT_MASS>& ps,
                plat::Array1<CONSTITUENT_MASS>& in, GroupList list, int n, bool fractions) {
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines) <= 0) return;
  const std::vector<int> ids = dbio::line_numbers(file, lines, "record id", 1);
  int highest = 0;
  for (const int id : ids) highest = std::max(highest, id);
  if (fractions) read_fractions(highest);

  db.allocate(0, highest);
  ps.allocate(1, highest);
  in.allocate(1, highest);
  for (auto* t : {&ps, &in})
    for (auto& m : *t) (m.*list).allocate(1, n, 0.f);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    const int id = ids[i];
    auto& rec = db(id);
    int skip = 0;
    plat::ListReader r{std::string_view(l.text)};
    r >> skip >> rec.name >> rec.typ >> rec.filename;
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "the line needs an id, a name, a type and a file name");
    {
      // One record a line: values after its four (a line joined with the next) would lose the
      // next record without a word.
      std::string more;
      r >> more;
      if (r.iostat() == 0 && !plat::rtrim(more).empty()) {
        // The values after the record that read as a record of their own are a record lost.
        int next_id = 0, next_typ = 0;
        std::string next_name, next_file;
        r >> next_name >> next_typ >> next_file;
        plat::ListReader id_of{std::string_view(more)};
        id_of >> next_id;
        const bool record_lost = r.iostat() == 0 && id_of.iostat() == 0;
        plat::note(record_lost ? plat::NoteEffect::changes_results : plat::NoteEffect::informs,
                   std::string(file) + " line " + std::to_string(l.number) +
                       ": the line holds more values than the 4 of its record; \"" + std::string(plat::rtrim(more)) +
                       "\" (value 5) and any after it are passed over");
      }
    }
    if (rec.typ < 1 || rec.typ > 4) {
      stop_at(file, l.number, "series type " + std::to_string(rec.typ) + " is outside 1 to 4");
    }
    if (rec.typ == 4) continue;  // an average-annual record has no data file
    const auto& frac = recall_cs_module::cs_ptsrc_frac;
    const float f = fractions && frac.in_bounds(id) ? frac(id) : 1.f;
    read_data_file(rec, list, n, f, file, l.number);
  }
}

}  // namespace

void recall_salt_read() {
  using namespace recall_cs_module;
  const int n = std::max(0, constituent_mass_module::constituent_catalog.salt_list.num);
  read_index("salt_recall.rec", salt_recall_db, recall_salt_ps_day, recall_salt_in_day, &CONSTITUENT_MASS::salt, n,
             false);
}

void cs_recall_rec_read() {
  using namespace recall_cs_module;
  const int n = std::max(0, constituent_mass_module::constituent_catalog.cs_list.num);
  read_index("cs_recall.rec", cs_recall_db, recall_cs_ps_day, recall_cs_in_day, &CONSTITUENT_MASS::cs, n, true);
}

void recall_cs_load(int iob, int irec) {
  using namespace objects_module;
  using namespace recall_cs_module;
  const int n = constituent_mass_module::constituent_catalog.cs_list.num;
  if (n < 1 || !carries_cs(iob)) return;
  SPATIAL_OBJECT& o = spatial_object(iob);
  auto& out = object_constituents(iob).hd_cs(1).cs;
  for (float& m : out) m = 0.f;
  // The day's reporting tables hold only today's loads: a day without a copied load reports none.
  for (auto* t : {&recall_cs_ps_day, &recall_cs_in_day})
    if (t->in_bounds(irec))
      for (float& m : (*t)(irec).cs) m = 0.f;
  if (!cs_recall_db.in_bounds(irec) || irec < 1) return;
  const auto& rec = cs_recall_db(irec);
  const auto& t = time_module::sim_time;
  const int y = t.yr_count;
  const auto& water = recall_module::recall;
  const bool water_window = water.in_bounds(irec) && t.yr >= water(irec).start_yr && t.yr <= water(irec).end_yr;

  // The series element of the day, or none: days outside the window, beyond the years the
  // series holds, and average-annual records give no loads (only the cs loads are zeroed).
  int p = 0;
  switch (rec.typ) {
    case 1: p = water_window ? t.jday : 0; break;
    case 2: p = water_window ? t.mon : 0; break;
    case 3: p = t.yr >= rec.start_yr && t.yr <= rec.end_yr ? 1 : 0; break;
    default: break;
  }
  const bool have = p > 0 && rec.series.allocated() && p <= rec.series.ubound(1) && y >= 1 &&
                    y <= rec.series.ubound(2) && rec.series(p, y).cs.ubound() >= n;
  if (!have) return;
  const auto& loads = rec.series(p, y).cs;

  // A daily record on a day of negative water flow withdraws from the receiving channel at the
  // channel's concentration; only a channel can give.
  float q = 0.f;
  if (rec.typ == 1) {
    const auto& ws = water(irec).series;
    // Only a daily water series says on which day water is taken.
    if (water(irec).time_code == 1 && ws.allocated() && t.jday <= ws.ubound(1) && y <= ws.ubound(2))
      q = ws(t.jday, y).flo;
  }
  if (q < 0.f) {
    int c = 0;
    if (o.src_tot >= 1 && o.obj_out(1) > 0 && spatial_object.in_bounds(o.obj_out(1)) &&
        spatial_object(o.obj_out(1)).itype == OBJ_CHANDEG)
      c = o.obtyp_noout(1);
    using namespace vk_channel_module;
    if (c > 0 && ch_stor.in_bounds(c) && ch_water.in_bounds(c) && ch_stor(c).flo > 10.f) {
      const float v = ch_stor(c).flo;
      auto& held = ch_water(c).cs;
      const bool bal = ch_cs_d.in_bounds(c) && ch_cs_d(c).ubound() >= n;
      const int today = t.yr * 1000 + t.jday;
      if (cs_div_day.ubound() < c) {
        plat::Array1<int> grown;
        grown.allocate(1, std::max(c, ch_stor.ubound()), 0);
        for (int k = 1; k <= cs_div_day.ubound(); ++k) grown(k) = cs_div_day(k);
        cs_div_day = std::move(grown);
      }
      const bool first_today = cs_div_day(c) != today;
      cs_div_day(c) = today;
      for (int k = 1; k <= n && k <= held.ubound(); ++k) {
        const float m = held(k);
        float w = 1000.f * m / v * q / 1000.f;
        if (-w > m) w = -m;  // never more than the channel holds
        held(k) = m + w;
        if (bal) {
          float& div = ch_cs_d(c)(k)(SF_DIV);
          div = first_today ? w : div + w;
        }
      }
    }
  } else {
    // Negative loads are no loads.
    for (int k = 1; k <= n; ++k) out(k) = std::max(0.f, loads(k));
  }

  // The reporting copy holds the day's series values; a negative load is no load there either,
  // so the basin point-source totals hold only what could enter.
  auto& report = rec.source_kind == 2 ? recall_cs_in_day : recall_cs_ps_day;
  if (report.in_bounds(irec))
    for (int k = 1; k <= n && k <= report(irec).cs.ubound(); ++k) report(irec).cs(k) = std::max(0.f, loads(k));
}
