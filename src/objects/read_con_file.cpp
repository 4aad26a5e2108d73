// Connection files: one line per object of a type, in object order, with the object's data
// and its outflow links (receiver type code and number, hydrograph code, fraction).
#include "objects/read_con_file.h"

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/con_support.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

using namespace objects_module;

namespace {


constexpr NamedType TYPE_CODES[] = {
    {"hru", OBJ_HRU},       {"hru_lte", OBJ_HRU_LTE}, {"ru", OBJ_RU},         {"gwflow", OBJ_GWFLOW},
    {"aqu", OBJ_AQU},       {"chan", OBJ_CHAN},       {"res", OBJ_RES},       {"recall", OBJ_RECALL},
    {"exco", OBJ_EXCO},     {"dr", OBJ_DR},           {"outlet", OBJ_OUTLET}, {"chandeg", OBJ_CHANDEG},
    {"karstel", OBJ_KARSTEL},
};

// Allocates the lists that ride with a hydrograph (pesticides, pathogens, heavy metals, salt
// ions, other constituents) at the counts, zeroed; the mineral, concentration and sorbed lists
// belong to stores, not to flows, and stay unallocated.
void cs_record_allocate(CONSTITUENT_MASS& m) {
  using namespace constituent_mass_module;
  const auto& c = constituent_catalog;
  if (c.pest_list.num > 0) m.pest.allocate(1, c.pest_list.num, 0.0f);
  if (c.path_list.num > 0) m.path.allocate(1, c.path_list.num, 0.0f);
  if (c.hmet_list.num > 0) m.hmet.allocate(1, c.hmet_list.num, 0.0f);
  if (c.salt_list.num > 0) m.salt.allocate(1, c.salt_list.num, 0.0f);
  if (c.cs_list.num > 0) m.cs.allocate(1, c.cs_list.num, 0.0f);
}

void cs_list_allocate(plat::Array1<CONSTITUENT_MASS>& list, int n) {
  list.allocate(1, n);
  for (auto& m : list) cs_record_allocate(m);
}

// The per-object arrays whose sizes are known from the type: outflow hydrographs, their
// constituent masses and the sub-daily stores.
void allocate_object_arrays(int iob, std::string_view type_keyword, int k, int hyd_count, int day_count) {
  SPATIAL_OBJECT& o = spatial_object(iob);
  o.type = type_keyword;
  o.itype = object_type_code(type_keyword);
  o.hyd_count = hyd_count;
  o.type_seq = k;
  o.hd.allocate(1, hyd_count);
  o.aux_out.assign(iob);
  o.aux_in.assign(iob);
  // The running sums of the outflow hydrographs are formed for the DORVA export alone.
  if (basin_module::basin_codes.dorva_export == 1) o.hd_sum.allocate(1, hyd_count);
  o.hd_in_sum = hydrograph_module::hyd_zero;
  o.hd_out_sum = hydrograph_module::hyd_zero;

  if (constituent_mass_module::constituent_catalog.total > 0) {
    cs_on(iob) = 1;
    OBJECT_CONSTITUENTS& c = object_constituents(iob);
    cs_list_allocate(c.hd_cs, hyd_count);
    // An HRU takes inflow masses only when something drains onto it, which the links tell
    // later; most HRUs have none and keep no inflow records.
    if (o.itype != OBJ_HRU) inflow_cs_allocate(iob);
  }

  // Every object keeps at least one day slot: the daily pass writes today's slot.
  const int steps = time_module::sim_time.step > 0 ? time_module::sim_time.step : 1;
  o.day_max = day_count > 0 ? day_count : 1;
  o.hd_sub.allocate(1, o.day_max, 1, steps);
  o.uh.allocate(1, o.day_max, 1, steps, 0.0f);
  o.hyd_flo.allocate(1, o.day_max, 1, steps, 0.0f);
  o.hin_sub.allocate(1, steps, 0.0f);
}

// Removes every link to an aquifer when gwflow cells or KARSTEL objects replace the aquifers.
void drop_aquifer_links(SPATIAL_OBJECT& o) {
  int kept = 0;
  for (int j = 1; j <= o.src_tot; ++j) {
    if (o.obtyp_out(j) == "aqu") continue;
    ++kept;
    if (kept != j) {
      o.obtyp_out(kept) = o.obtyp_out(j);
      o.obtyp_noout(kept) = o.obtyp_noout(j);
      o.htyp_out(kept) = o.htyp_out(j);
      o.frac_out(kept) = o.frac_out(j);
    }
  }
  o.src_tot = kept;
}

// Outflow links share out each kind of hydrograph by their fractions: fractions of one kind that
// sum to more than 1 (beyond rounding) send on more water than the object has, and a negative one
// takes water back and gives the channel routines an inverted range. Either stops the run at
// set-up, naming the connection file and the object's line.
void check_link_fractions(const SPATIAL_OBJECT& o, const dbio::Place& at) {
  const auto text = [](double x) {
    const std::string f = plat::sfmt("(F12.4)", x);
    return f.substr(f.find_first_not_of(' '));
  };
  for (int j = 1; j <= o.src_tot; ++j) {
    if (!(o.frac_out(j) >= 0.0f)) {
      dbio::stop_at(at, "outflow link " + std::to_string(j) + " has the negative fraction " +
                            text(o.frac_out(j)) + "; an outflow fraction must lie between 0 and 1");
    }
  }
  for (int j = 1; j <= o.src_tot; ++j) {
    bool first_of_kind = true;
    for (int k = 1; k < j; ++k) first_of_kind = first_of_kind && o.htyp_out(k) != o.htyp_out(j);
    if (!first_of_kind) continue;
    double sum = 0.0;
    for (int k = j; k <= o.src_tot; ++k)
      if (o.htyp_out(k) == o.htyp_out(j)) sum += o.frac_out(k);
    if (sum > 1.0 + 1.0e-4) {
      dbio::stop_at(at, "outflow fractions of hydrograph " + std::string(plat::rtrim(o.htyp_out(j).str())) +
                            " sum to " + text(sum) + ", more than the object sends on");
    }
  }
}

// The columns of an object line, for messages about the record's values.
const char* const con_columns[] = {"NUMB", "NAME",  "GISID", "AREA",  "LAT",  "LONG",   "ELEV",
                                   "CELL", "WST",   "CONST", "OVER",  "RULE", "SRC_TOT"};
const char* const link_columns[] = {"OBTYPE_OUT", "OBTYPNO_OUT", "HTYPE_OUT", "FRAC_OUT"};

// A "/" ends a list-directed record: one inside a name, or between values, before the line's
// last announced value would leave the values after it, and so the object's links, unread.
void check_no_slash(const plat::ListReader& r, const dbio::Place& at, int values) {
  if (!r.ended_by_slash() || r.items_before_slash() >= values) return;
  const int k = r.items_before_slash();
  const std::string after =
      k <= 13 ? std::string(con_columns[k > 0 ? k - 1 : 0])
             : std::string(link_columns[(k - 14) % 4]) + std::to_string((k - 14) / 4 + 1);
  dbio::stop_at(at, std::string("a \"/\" ") + (k > 0 ? "after " + after : std::string("before NUMB")) +
                        " ends the record, so its values after it are not read (" + std::to_string(values) +
                        " are announced); a name may not hold a \"/\"");
}

// An outflow link's receiver type and hydrograph code, checked whole before the 3-character
// fields hold them ("totl" would be kept as "tot", "sur_" as "sur"): a word none of the choices,
// or longer than the field, stops naming the object, the link and the word. A link of a type the
// links do not address would be dropped with its water; a hydrograph code none of the object's
// would send nothing.
void take_link_words(SPATIAL_OBJECT& o, int j, const std::string& type_word, const std::string& hyd_word,
                     const dbio::Place& at) {
  const std::string user = std::string(plat::rtrim(o.type.view())) + " object " + std::string(o.name.trim());
  const std::string link = "outflow link " + std::to_string(j);
  dbio::require_choice(at, user, "the receiver type of " + link, type_word, link_type_words,
                       "its water would be lost");
  dbio::require_choice(at, user, "the hydrograph code of " + link, hyd_word, link_hyd_words);
  o.obtyp_out(j) = type_word;
  o.htyp_out(j) = hyd_word;
}

}  // namespace

int object_type_code(std::string_view type_keyword) { return type_of_word(TYPE_CODES, type_keyword); }

bool hyd_link_sums_kept() {
  return basin_module::prints_any_period(basin_module::basin_print_codes.hyd);
}

void inflow_cs_allocate(int iob) {
  OBJECT_CONSTITUENTS& c = object_constituents(iob);
  cs_list_allocate(c.hin_cs, 1);
  cs_list_allocate(c.hin_sur_cs, 1);
  cs_list_allocate(c.hin_lat_cs, 1);
  cs_list_allocate(c.hin_til_cs, 1);
  cs_list_allocate(c.hin_aqu_cs, 1);
}

std::vector<dbio::TextLine> con_file_object_lines(const std::string& file, std::string_view type_keyword,
                                                  int count, bool note_lines_beyond) {
  const std::string what = std::to_string(count) + " " + std::string(plat::rtrim(type_keyword)) + " objects";
  std::vector<dbio::TextLine> lines;
  std::vector<std::string> lead;
  const int st = dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines, &lead);
  if (st < 0) {
    plat::stop("Cannot find connection file " + file + ", needed for the " + what + " of object.cnt" +
               dbio::cio_missing_hint(file));
  }
  if (st == 0) {
    dbio::stop_at({file, static_cast<long>(lead.size()) + 1},
                  "title or header line missing; object.cnt counts " + what);
  }
  if (count > static_cast<int>(lines.size())) {
    plat::stop(file + ": holds " + std::to_string(lines.size()) + " object lines; object.cnt counts " + what);
  }
  // Only the objects object.cnt counts are read: lines after them are named once in
  // "diagnostics.out" and counted among the lines passed over.
  if (const int beyond = static_cast<int>(lines.size()) - count; beyond > 0) {
    if (note_lines_beyond) {
      dbio::report({file, lines[static_cast<std::size_t>(count)].number}, dbio::OnBad::warn,
                   std::to_string(beyond) + " object line(s) from here on lie beyond the " + what +
                       " of object.cnt and are not read; line(s) passed over");
      plat::count_lines_passed_over(beyond - 1);
    }
    lines.resize(static_cast<std::size_t>(count));
  }
  // Objects are named by their names in the output tables: a name given twice would put two
  // objects' lines under one name, so the names are checked, not only read as they stand.
  std::vector<dbio::NamedLine> names;
  names.reserve(lines.size());
  for (const auto& l : lines) {
    plat::ListReader r{std::string_view(l.text)};
    int num = 0;
    std::string name;
    r >> num >> name;
    if (r.ok()) names.push_back({name, l.number});
  }
  dbio::check_names_unique(file, names, std::string(plat::rtrim(type_keyword)) + " object");
  return lines;
}

void read_con_file(const std::string& con_file, std::string_view type_keyword, int first_num, int count,
                   int hyd_count, int day_count) {
  if (count < 1) return;
  const std::string file = std::string(plat::rtrim(con_file));
  const int itype = object_type_code(type_keyword);
  con_file_name(itype) = file;
  const std::vector<dbio::TextLine> lines = con_file_object_lines(file, type_keyword, count);

  const auto& oc = object_counts_module::object_counts;
  const bool aquifers_replaced = oc.gwflow > 0 || oc.karstel > 0;

  for (int k = 1; k <= count; ++k) {
    const int iob = first_num + k - 1;
    allocate_object_arrays(iob, type_keyword, k, hyd_count, day_count);
    SPATIAL_OBJECT& o = spatial_object(iob);

    const dbio::TextLine& l = lines[static_cast<std::size_t>(k - 1)];
    const dbio::Place at{file, l.number};
    o.con_line = l.number;

    plat::ListReader r{std::string_view(l.text)};
    r >> o.num >> o.name >> o.gis_id >> o.area_ha >> o.lat >> o.long_ >> o.elev >> o.props >> o.wst_name >>
        o.const_no >> o.props2 >> o.rule >> o.src_tot;
    dbio::line_read_ok(r, at, dbio::OnBad::stop, "fewer than the 13 values NUMB to SRC_TOT", "object data");
    check_no_slash(r, at, 13);
    // A negative area would give the objects it drains to a negative drainage area.
    dbio::check_range(at, "AREA", o.area_ha, plat::at_least(0.0));
    dbio::check_range(at, "LAT", o.lat, plat::between(-90.0, 90.0));
    if (o.num != k) {
      if (o.num < 1 || o.num > count) {
        dbio::stop_at(at, "object number " + std::to_string(o.num) + " outside 1.." + std::to_string(count));
      }
      dbio::report(at, dbio::OnBad::warn, "object number " + std::to_string(o.num) + " stands in position " +
                                              std::to_string(k) + "; links address objects by position");
    }

    o.drain_area = (itype == OBJ_HRU || itype == OBJ_RU || itype == OBJ_RECALL) ? o.area_ha : 0.0f;

    if (o.src_tot < 1) {
      o.src_tot = 0;
      o.obtyp_noout.allocate(1, 1, 0);
    } else {
      // Each link takes four values: the line bounds the count before the links are sized.
      const int n = dbio::bounded_count(at, o.src_tot, 1, dbio::values_on_line_at_most(l.text) / 4,
                                        "outflow link count SRC_TOT", "the links its line can hold");
      o.obj_out.allocate(1, n, 0);
      o.obtyp_out.allocate(1, n);
      o.obtyp_noout.allocate(1, n, 0);
      o.htyp_out.allocate(1, n);
      o.ihtyp_out.allocate(1, n, 0);
      o.frac_out.allocate(1, n, 0.0f);
      o.rcv_pos.allocate(1, n, 0);
      std::vector<std::string> type_words(static_cast<std::size_t>(n) + 1), hyd_words(static_cast<std::size_t>(n) + 1);
      for (int j = 1; j <= n; ++j) {
        r >> type_words[j] >> o.obtyp_noout(j) >> hyd_words[j] >> o.frac_out(j);
        dbio::line_read_ok(r, at, dbio::OnBad::stop,
                           "SRC_TOT is " + std::to_string(n) + " but the line holds " + std::to_string(j - 1) +
                               " complete links",
                           "outflow link " + std::to_string(j));
      }
      check_no_slash(r, at, 13 + 4 * n);
      for (int j = 1; j <= n; ++j) take_link_words(o, j, type_words[j], hyd_words[j], at);
      if (aquifers_replaced) drop_aquifer_links(o);
      check_link_fractions(o, at);
      // Period sums of each link's outflow output and their constituent masses, kept only while
      // a hydrograph table is printed.
      if (hyd_link_sums_kept()) {
        o.hout_m.allocate(1, n);
        o.hout_y.allocate(1, n);
        o.hout_a.allocate(1, n);
      }
      OBJECT_CONSTITUENTS& c = object_constituents(iob);
      const bool cs = constituent_mass_module::constituent_catalog.total > 0;
      if (cs && hyd_link_sums_kept()) {
        c.hout_m_cs.allocate(1, n);
        c.hout_y_cs.allocate(1, n);
        c.hout_a_cs.allocate(1, n);
        for (int j = 1; j <= n; ++j) {
          cs_record_allocate(c.hout_m_cs(j));
          cs_record_allocate(c.hout_y_cs(j));
          cs_record_allocate(c.hout_a_cs(j));
        }
      }
    }

    // Flow-duration curves of the years: only chandeg channels have that output.
    if (itype == OBJ_CHANDEG) {
      const int years = time_module::sim_time.nbyr > 0 ? time_module::sim_time.nbyr : 0;
      o.fdc_year.allocate(1, years);
    }
  }

  // Weather stations by name. "null" names no station: the object keeps its station, with a
  // line in "diagnostics.out".
  const auto& stations = input_file_module::input_file_names.climate.weather_sta_cli;
  for (int k = 1; k <= count; ++k) {
    SPATIAL_OBJECT& o = spatial_object(first_num + k - 1);
    if (station_lookup(o.wst_name, o.wst)) continue;
    // A station name the station list lacks stops the run instead of running on station 1.
    dbio::require_named_record({file, o.con_line}, std::string(type_keyword) + " object " + o.name.str(),
                               {stations.view(), database_counts_module::database_counts.weather_sta_count,
                                "weather station"},
                               o.wst_name.view(), 0);
    dbio::report({file, o.con_line}, dbio::OnBad::warn,
                 "weather station " + o.wst_name.str() + " not found; station " + std::to_string(o.wst) + " is used");
  }
}
