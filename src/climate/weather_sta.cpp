#include "climate/weather_sta.h"

#include <string>
#include <vector>

#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "platform/numeric_routines.h"
#include "control/time_module.h"
#include "input/channel_db.h"
#include "input/cio_files.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

namespace {


using climate_module::WEATHER_STATION;

// Days of air temperature that every station keeps for the channel water temperature, from
// "temperature.cha"; the ring needs at least one day.
int temp_lag_days() {
  const int n = db_module::w_temp.temp_days;
  return n >= 1 ? n : 1;
}

// Mean air temperature that fills the temperature ring before the first day: the January
// mean of generator record 1, when that record exists.
float initial_tave() {
  using climate_module::wgn;
  if (!wgn.allocated() || !wgn.in_bounds(1)) return 0.0f;
  return (wgn(1).tmax_mean(1) + wgn(1).tmin_mean(1)) / 2.0f;
}

// Gives a station its daily weather arrays and its temperature ring.
void station_init(WEATHER_STATION& s, int steps, int n_lag, float tave0) {
  s.weather.precip_steps.allocate(1, steps, 0.0f);
  s.weather.precip_steps_next.allocate(1, steps, 0.0f);
  s.weather.wet_dry = "dry";
  s.tave_window.allocate(1, n_lag, tave0);
}

// One member of a station's links: the name read, the list it is looked up in, the marker
// that stands for no entry and the message written when the name is not found. Measured members
// also carry the list file that "file.cio" names and plain words for what they link.
struct Link {
  const plat::Chr<50>& name;
  int& index;
  const plat::Array1<plat::Chr<50>>& list;
  int count;
  const char* marker;
  const char* message;
  bool keeps_index;  // generator: a name not found leaves the default record
  const input_file_module::FILE_NAME* list_file = nullptr;  // nullptr: the generator
  const char* what = "";                                    // "precipitation series"
  const char* kind = "";                                    // "precipitation list"
  const char* member = "";                                  // "pgage"
};

// A measured member names a series ("sim" and "null" stand for none, as does a blank) that its
// list does not hold, while "file.cio" names the list: the station would take generated weather
// on every day. The run stops naming the station's line; with the list switched off ("null")
// the member is generated as the station file reading has it, with its diagnostics line.
void require_series(const Link& k, const WEATHER_STATION& s, dbio::Place at) {
  if (k.list_file == nullptr || k.name == "sim" || !dbio::names_a_record(k.name.view())) return;
  if (dbio::is_null_name(k.list_file->view())) return;
  const std::string list(k.list_file->trim());
  const std::string state =
      dbio::database_state(list, k.count, "entries") + (k.count > 0 ? std::string() : dbio::cio_missing_hint(list));
  const bool deposition = k.list_file == &input_file_module::input_file_names.climate.atmodep_cli;
  dbio::stop_at(at, "station " + s.name.str() + " names " + k.what + " \"" + k.name.str() + "\" (" + k.member +
                        "), but the " + k.kind + " \"" + list + "\" " + state +
                        (deposition ? "; the station would receive no deposition"
                                    : "; the station would take generated values on every day"));
}

void link_member(const Link& k, const WEATHER_STATION& s, dbio::Place at) {
  int found = 0;
  if (k.count >= 1) name_binary_search(k.list, k.count, k.name, found);
  if (found > 0) {
    k.index = found;
  } else if (!k.keeps_index) {
    k.index = 0;
  }
  if (found == 0) require_series(k, s, at);
  // A generator name that a generator file holding records lacks stops instead of
  // giving the station generator record 1.
  if (found == 0 && k.list_file == nullptr && k.count >= 1 && !(k.name == k.marker)) {
    dbio::require_named_record(at, "station " + s.name.str(),
                               {input_file_module::input_file_names.climate.weather_wgn_cli.view(), k.count,
                                "weather generator"},
                               k.name.view(), 0);
  }
  if (found == 0 && !(k.name == k.marker)) {
    if (k.list_file != nullptr && dbio::is_null_name(k.list_file->view()) && dbio::names_a_record(k.name.view())) {
      // The list, not the series, is off: the note names the station's line, the file.cio line
      // that switches the list off and what to write.
      const long cio = dbio::cio_class_line_of(*k.list_file);
      const bool deposition = k.list_file == &input_file_module::input_file_names.climate.atmodep_cli;
      dbio::report(at, dbio::OnBad::warn,
                   "station " + s.name.str() + " names " + k.what + " \"" + k.name.str() + "\" (" + k.member +
                       "), but " + (cio > 0 ? "file.cio line " + std::to_string(cio) : std::string("file.cio")) +
                       " gives \"null\" for the " + k.kind +
                       (deposition ? ": the station receives no deposition; name the file there, or write \"null\""
                                   : ": the station takes generated values; name the list there, or write \"" +
                                         std::string(k.marker) + "\""));
    } else {
      dbio::diag(plat::NoteEffect::changes_results, k.name, k.message);
    }
  }
}

void link_station(WEATHER_STATION& s, dbio::Place at) {
  using namespace climate_module;
  const auto& dc = database_counts_module::database_counts;
  const auto& cli = input_file_module::input_file_names.climate;
  auto& g = s.gage_name;
  auto& x = s.gage_ix;
  const Link links[8] = {
      {g.wgn, x.wgn, wgn_names, dc.wgn_count, "sim", "file not found (wgn)", true},
      {g.pgage, x.pgage, pcp_names, dc.pcp_count, "sim", "file not found (pgage)", false, &cli.pcp_cli,
       "precipitation series", "precipitation list", "pgage"},
      {g.tgage, x.tgage, tmp_names, dc.tmp_count, "sim", "file not found (tgage)", false, &cli.tmp_cli,
       "temperature series", "temperature list", "tgage"},
      {g.sgage, x.sgage, slr_names, dc.slr_count, "sim", "file not found (sgage)", false, &cli.slr_cli,
       "solar radiation series", "solar radiation list", "sgage"},
      {g.hgage, x.hgage, hmd_names, dc.hmd_count, "sim", "file not found (hgage)", false, &cli.hmd_cli,
       "relative humidity series", "relative humidity list", "hgage"},
      {g.wgage, x.wgage, wnd_names, dc.wnd_count, "sim", "file not found (wgage)", false, &cli.wnd_cli,
       "wind speed series", "wind speed list", "wgage"},
      {g.petgage, x.petgage, pet_names, dc.pet_count, "null", "file not found (petgage)", false, &cli.pet_cli,
       "PET series", "PET list", "petgage"},
      {g.atmodep, x.atmodep, atmodep_names, dc.atmodep_count, "null", "file not found (atmodep)", false,
       &cli.atmodep_cli, "deposition station", "deposition file", "atmodep"},
  };
  for (const Link& k : links) link_member(k, s, at);
}

}  // namespace

// "sim", trailing blanks ignored (the reader stores it in lower case whatever its letter case).
bool cli_is_sim(const plat::Chr<50>& name) { return name == "sim"; }

bool cli_wgn_valid(int iwst) {
  const int iwgn = climate_module::wst(iwst).gage_ix.wgn;
  return iwgn >= 1 && iwgn <= database_counts_module::database_counts.wgn_count;
}

void cli_require_wgn(int iwst) {
  if (cli_wgn_valid(iwst)) return;
  const WEATHER_STATION& s = climate_module::wst(iwst);
  const std::string wgn_file = input_file_module::input_file_names.climate.weather_wgn_cli.str();
  plat::stop("Weather station " + s.name.str() + " needs generated weather but has no generator record" +
             (s.gage_name.wgn.blank() ? std::string() : " (\"" + s.gage_name.wgn.str() + "\" is not in " + wgn_file + ")") +
             dbio::cio_missing_hint(wgn_file));
}

void weather_sta_cli_read() {
  using namespace climate_module;
  auto& count = database_counts_module::database_counts.weather_sta_count;
  const int steps = time_module::sim_time.step > 0 ? time_module::sim_time.step : 1;
  const int n_lag = temp_lag_days();
  const float tave0 = initial_tave();
  count = 0;
  weather_station_names.allocate(1, 0);

  dbio::InputFile f(input_file_module::input_file_names.climate.weather_sta_cli.view(), plat::INPUT_UNIT);
  if (!f.is_open() || !f.skip_title_header()) {
    wst.allocate(0, 1);
    for (int i = 0; i <= 1; ++i) station_init(wst(i), steps, n_lag, tave0);
    return;
  }

  const int n = f.count_lines();
  count = n;
  // Without a station line the two default stations stay, as for a missing file: objects keep
  // station 1.
  const int last = n >= 1 ? n : 1;
  wst.allocate(0, last);
  weather_station_names.allocate(1, n);
  for (int i = 0; i <= last; ++i) station_init(wst(i), steps, n_lag, tave0);

  f.rewind();
  f.skip_title_header();
  std::vector<dbio::NamedLine> station_lines;
  for (int i = 1; i <= n; ++i) {
    WEATHER_STATION& s = wst(i);
    auto& g = s.gage_name;
    plat::ListReader r(f.unit());
    r >> s.name >> g.wgn >> g.pgage >> g.tgage >> g.sgage >> g.hgage >> g.wgage >> g.petgage >> g.atmodep;
    // A record cut short by the end of the file stops the run: unlinked, the station would be
    // missing for every object that names it.
    if (!dbio::record_read_ok(r, dbio::OnBad::stop)) break;
    // "sim" names generated weather in any letter case, as "null" names nothing.
    static constexpr std::string_view sim_word[] = {"sim"};
    for (auto* m : {&g.wgn, &g.pgage, &g.tgage, &g.sgage, &g.hgage, &g.wgage})
      dbio::take_choice_any_case(m->ref(), sim_word);
    weather_station_names(i) = s.name;
    station_lines.push_back({s.name.str(), r.first_value_line(), i});
    link_station(s, {f.path(), r.first_value_line()});
  }
  // Objects name their station: a station given twice would take one of its two lines whatever
  // the other holds.
  dbio::check_names_unique(f.path(), station_lines, "weather station");

  // Generated variables need a generator record of their own.
  for (int i = 1; i <= n; ++i) {
    const auto& g = wst(i).gage_name;
    if (cli_is_sim(g.pgage) || cli_is_sim(g.tgage) || cli_is_sim(g.sgage) || cli_is_sim(g.hgage) ||
        cli_is_sim(g.wgage)) {
      cli_require_wgn(i);
    }
  }
}
