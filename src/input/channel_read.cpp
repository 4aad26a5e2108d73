#include "input/channel_read.h"

#include <algorithm>
#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "control/time_module.h"
#include "input/channel_db.h"
#include "input/database_counts_module.h"
#include "input/name_index.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "constituents/water_body_ini_module.h"
#include "input/path_water_db.h"
#include "water_bodies/cha_sed_module.h"
#include "water_bodies/vk_channel_module.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

// Position of a set among the records of its table; 0 (reported) when the table is empty or
// no record has the name.
// A table that holds records but not the name would run the channel on the type's defaults
// (element 0): the read stops at the channel's line, naming the name and the file searched. A
// table missing or empty as a whole keeps the report.
// A name that its table lacks stops the read instead of taking the defaults.
// `tab` indexes the table's `count` records by name, formed once for the file.
int link_set(const dbio::NameIndex& tab, int count, const plat::Chr<16>& set, const char* file, dbio::Place at,
             const std::string& user, const plat::Chr<25>& db_file, std::string_view what) {
  int k = count > 0 ? tab.find(set.view()) : 0;
  if (count > 0) dbio::require_named_record(at, user, {db_file.view(), count, what}, set.view(), k);
  // The name "null" says the channel has no such set: position 0 without a warning, where a
  // name that is looked up and missed is reported.
  if (k == 0 && !dbio::is_null_name(set.view()))
    dbio::diag(plat::NoteEffect::changes_results, set, std::string(" not found (") + file + ")");
  return k;
}

}  // namespace

// Every record that the file reaches takes its limits, a last record cut short by the end of
// the file included; records the file does not reach keep the defaults.
void read_hydrology_cha() {
  int reached = 0;
  const int n = dbio::read_table(
      input_file_names.channel.hydrology_cha.view(), db::ch_hyd, [&reached](plat::ListReader& r, db::CHANNEL_HYDROLOGY& h) {
        r >> h.name;
        if (r.eof()) return;
        ++reached;
        r >> h.chw >> h.chd >> h.chs >> h.chl >> h.chn >> h.spare6 >> h.spare7 >> h.spare8 >> h.side_slope;
      },
      dbio::named_layout("channel hydrology", dbio::water_body_layout(dbio::WATER_BODY_UNIT)));
  for (int j = 1; j <= reached && j <= n; ++j) {
    auto& h = db::ch_hyd(j);
    if (h.chs <= 0.f) h.chs = 0.0001f;
    if (h.chn < 0.01f) h.chn = 0.01f;
    if (h.chn > 0.7f) h.chn = 0.7f;
    if (h.chl <= 0.f) h.chl = 0.001f;
    if (h.side_slope <= 1.e-6f) h.side_slope = 2.f;
  }
  database_counts.hydrology_cha_count = n;
}

// Each line of "channel.cha" is stored in the element of the id in its first column, so
// that a channel object whose record number is that id finds its own line.
void channel_cha_read() {
  db::ch_dat_c.allocate(0, 0);
  db::ch_dat.allocate(0, 0);
  // The sets by name, formed once: the tables may hold a set for every channel.
  const auto& counts = database_counts;
  const dbio::NameIndex init_sets(db::ch_init, counts.initial_cha_count);
  const dbio::NameIndex hyd_sets(db::ch_hyd, counts.hydrology_cha_count);
  const dbio::NameIndex sed_sets(cha_sed_module::cha_sed, counts.sediment_cha_count);
  const dbio::NameIndex nut_sets(db::ch_nut, counts.nutrients_cha_count);
  dbio::read_id_table_lines(
      input_file_names.channel.channel_cha.view(), dbio::water_body_layout(dbio::WATER_BODY_UNIT), dbio::OnBad::warn,
      [](int nmax) {
        db::ch_dat_c.allocate(0, nmax);
        db::ch_dat.allocate(0, nmax);
        database_counts.channel_cha_count = nmax;
      },
      dbio::FnRef<void(plat::ListReader&, int, const dbio::InputFile&)>([&](plat::ListReader& r, int id,
                                                                          const dbio::InputFile& f) {
        auto& c = db::ch_dat_c(id);
        r >> c.name >> c.init >> c.hyd >> c.sed >> c.nut;
        auto& l = db::ch_dat(id);
        const auto& dc = database_counts;
        const auto& nm = input_file_names.channel;
        const std::string user = "channel record " + c.name.str();
        l.init = link_set(init_sets, dc.initial_cha_count, c.init, "initial.cha", f.place(), user, nm.initial_cha,
                          "channel initial set");
        l.hyd = link_set(hyd_sets, dc.hydrology_cha_count, c.hyd, "hydrology.cha", f.place(), user,
                         nm.hydrology_cha, "channel hydrology");
        l.sed = link_set(sed_sets, dc.sediment_cha_count, c.sed, "sediment.cha", f.place(), user,
                         nm.sediment_cha, "channel sediment");
        l.nut = link_set(nut_sets, dc.nutrients_cha_count, c.nut, "nutrients.cha", f.place(), user,
                         nm.nutrients_cha, "channel nutrient");
      }));
}

void temperature_cha_read() {
  const auto& name = input_file_names.channel.temperature_cha;
  if (!dbio::input_present(name.view())) return;
  dbio::InputFile f(name.view(), dbio::WATER_BODY_UNIT);
  if (!f.is_open() || !f.skip_title_header_lines()) return;
  auto& t = db::w_temp;
  plat::ListReader r(f.unit());
  r >> t.name >> t.temp_sur >> t.temp_gw >> t.temp_soil >> t.temp_days >> t.temp_slope >> t.temp_intercept;
  dbio::read_ok(r, dbio::OnBad::warn);
  if (t.temp_days < 1) t.temp_days = 6;
  // Every weather station keeps this many days: at most a year of them.
  dbio::bounded_count(f.place(), t.temp_days, 1, 366, "temp_days", "a year of past days");
}

// The initial-condition sets, with their cross-reference records beside them (all 1 until
// the channel set-up resolves them).
namespace {
std::vector<long> initial_cha_lines;  // the line of each set of "initial.cha", from 1
}  // namespace

void initial_cha_read() {
  initial_cha_lines.clear();
  const int n = dbio::read_table_then(
      input_file_names.channel.initial_cha.view(), db::ch_init,
      [](plat::ListReader& r, db::CHANNEL_INIT_SETS& c) {
        r >> c.name >> c.om_init >> c.pest_init >> c.path_init >> c.hmet_init >> c.salt_init;
      },
      [](db::CHANNEL_INIT_SETS&, int j, dbio::Place at) {
        if (static_cast<int>(initial_cha_lines.size()) <= j) initial_cha_lines.resize(static_cast<std::size_t>(j) + 1, 0);
        initial_cha_lines[static_cast<std::size_t>(j)] = at.line;
      },
      dbio::named_layout("channel initial set", dbio::water_body_layout(dbio::WATER_BODY_UNIT)));
  database_counts.initial_cha_count = n;
  db::ini_xref.allocate(db::ch_init.lbound(), db::ch_init.ubound());
}

namespace {

// Values of 0 or less take their defaults (rk3 and the two leading values have none); the
// light coefficient is scaled, and the rates given per day become rates per computation step.
void nutrients_cha_derive(db::CHANNEL_NUTRIENT_PARAMS& c) {
  auto dflt = [](float& v, float d) {
    if (v <= 0.f) v = d;
  };
  dflt(c.rs1, 1.0f);
  dflt(c.rs2, 0.05f);
  dflt(c.rs3, 0.5f);
  dflt(c.rs4, 0.05f);
  dflt(c.rs5, 0.05f);
  dflt(c.rs6, 2.5f);
  dflt(c.rs7, 2.5f);
  dflt(c.rk1, 1.71f);
  dflt(c.rk2, 1.0f);
  dflt(c.rk4, 2.0f);
  dflt(c.rk5, 2.0f);
  dflt(c.rk6, 1.71f);
  dflt(c.bc1, 0.55f);
  dflt(c.bc2, 1.1f);
  dflt(c.bc3, 0.21f);
  dflt(c.bc4, 0.35f);
  dflt(c.spare20, 2.0f);
  if (c.growth_lim_method <= 0) c.growth_lim_method = 2;
  dflt(c.chla_algae_ratio, 50.0f);
  dflt(c.spare23, 0.08f);
  dflt(c.algae_p_frac, 0.015f);
  dflt(c.spare25, 1.6f);
  dflt(c.spare26, 2.0f);
  dflt(c.o2_nh3_ox, 3.5f);
  dflt(c.o2_no2_ox, 1.07f);
  dflt(c.algae_mumax, 2.0f);
  dflt(c.algae_resp, 2.5f);
  dflt(c.par_frac, 0.3f);
  dflt(c.k_light, 0.75f);
  dflt(c.k_n, 0.02f);
  dflt(c.k_p, 0.025f);
  dflt(c.ext_base, 1.0f);
  dflt(c.ext_lin, 0.03f);
  dflt(c.ext_nonlin, 0.054f);
  dflt(c.spare38, 0.5f);

  c.k_light *= 0.06f;

  const int steps = time_module::sim_time.step > 0 ? time_module::sim_time.step : 1;
  const float s = static_cast<float>(steps);
  for (float* v : {&c.rs1, &c.rs2, &c.rs3, &c.rs4, &c.rs5, &c.rk1, &c.rk2, &c.rk3, &c.rk4, &c.bc1, &c.bc2, &c.bc3,
                   &c.bc4, &c.algae_mumax, &c.algae_resp})
    *v /= s;
}

}  // namespace

// Every record that the file reaches takes its defaults and per-step rates, a last record cut
// short by the end of the file included; records the file does not reach keep the initial values.
void read_nutrients_cha() {
  int reached = 0;
  const int n = dbio::read_table(
      input_file_names.channel.nutrients_cha.view(), db::ch_nut, [&reached](plat::ListReader& r, db::CHANNEL_NUTRIENT_PARAMS& c) {
        r >> c.name;
        if (r.eof()) return;
        ++reached;
        r >> c.spare1 >> c.spare2 >> c.rs1 >> c.rs2 >> c.rs3 >> c.rs4 >> c.rs5 >> c.rs6 >> c.rs7 >> c.rk1 >> c.rk2 >>
            c.rk3 >> c.rk4 >> c.rk5 >> c.rk6 >> c.bc1 >> c.bc2 >> c.bc3 >> c.bc4 >> c.spare20 >> c.growth_lim_method >>
            c.chla_algae_ratio >> c.spare23 >> c.algae_p_frac >> c.spare25 >> c.spare26 >> c.o2_nh3_ox >>
            c.o2_no2_ox >> c.algae_mumax >> c.algae_resp >> c.par_frac >> c.k_light >> c.k_n >> c.k_p >> c.ext_base >>
            c.ext_lin >> c.ext_nonlin >> c.spare38;
      },
      dbio::named_layout("channel nutrient", dbio::water_body_layout(dbio::WATER_BODY_UNIT)));
  for (int j = 1; j <= reached && j <= n; ++j) nutrients_cha_derive(db::ch_nut(j));
  database_counts.nutrients_cha_count = n;
}

// "nutrients.rte" has a fixed name and no "null" switch; its records are kept as read.
void cha_nut_read() {
  database_counts.nutrients_rte_count = dbio::read_table(
      "nutrients.rte", db::rte_nut, [](plat::ListReader& r, db::RTE_NUTRIENT_PARAMS& t) {
        r >> t.name;
        r.items(t.val, 20);
      },
      dbio::named_layout("route nutrient", dbio::water_body_layout(dbio::WATER_BODY_UNIT)));
}

void hyd_sed_lte_read() {
  database_counts.hyd_sed_lte_count = dbio::read_table_then(
      input_file_names.channel.hyd_sed_lte_cha.view(), db::hyd_sed, [](plat::ListReader& r, db::CHANNEL_HYD_SED_PARAMS& h) {
        r >> h.name >> h.hs_text >> h.chw >> h.chd >> h.chs >> h.chl >> h.chn >> h.chk >> h.cherod >> h.cov >>
            h.sinuosity >> h.flood_sedfrac >> h.d50 >> h.ch_clay >> h.carbon >> h.ch_bd >> h.chss >> h.bankfull_flo >>
            h.fps >> h.fpn;
        r.items(h.spare, 3);
      },
      // A channel without length has no volume to route through; a negative width or depth no
      // cross-section (a slope or roughness of 0 or below takes its default at set-up).
      [](const db::CHANNEL_HYD_SED_PARAMS& h, int, dbio::Place at) {
        dbio::check_range(at, "wd", h.chw, plat::at_least(0.0));
        dbio::check_range(at, "dp", h.chd, plat::at_least(0.0));
        dbio::check_range(at, "len", h.chl, plat::above(0.0));
        // The set-up keeps a bankfull factor of 0 or less as 0: the flood-plain threshold is then 0
        // and every day with flow deposits fpsed of the sediment on the flood plain. The run goes
        // on with it; the modeller learns which record does it.
        if (!(h.bankfull_flo > 1.e-6f))
          dbio::report(at, dbio::OnBad::warn,
                       h.name.str() + ": bankfull is 0 or less, so every day with flow deposits fpsed of the "
                                      "channel's sediment on its flood plain");
      },
      dbio::named_layout("channel hydrology-sediment", dbio::layout_on(plat::LTE_UNIT)));
}

namespace {

// Position (from 1) of the first of names(1..) equal to `name`, or 0.
template <int LB>
int find_in_names(const plat::Array1<plat::Chr<16>, LB>& names, const plat::Chr<16>& name) {
  if (!names.allocated()) return 0;
  for (int i = names.lbound() > 1 ? names.lbound() : 1; i <= names.ubound(); ++i)
    if (plat::same_text(names(i).view(), name.view())) return i;
  return 0;
}

// Resolves the names of one "channel-lte.cha" record into record numbers. A name found
// nowhere is reported and leaves its number at 1 (the table's first record).
// A table that holds records but not the name stops the read at the channel's line (as for
// "channel.cha"), instead of taking record 1.
// The hydrology-sediment and nutrient records by name, formed once for "channel-lte.cha".
struct LteRecordNames {
  dbio::NameIndex hyd_sed;
  dbio::NameIndex nut;
};

void resolve_lte_record(vk_channel_module::VK_LTE_RECORD& c, dbio::Place at, const LteRecordNames& by_name) {
  const auto& dc = database_counts;
  const auto& nm = input_file_names.channel;
  const std::string user = "channel record " + c.name.str();
  bool init_found = false;
  for (int k = 1; k <= dc.initial_cha_count && k <= db::ch_init.ubound(); ++k) {
    const auto& set = db::ch_init(k);
    if (!plat::same_text(set.name.view(), c.init.view())) continue;
    // Several sets of the same name: the last one counts, and every one of them is resolved.
    init_found = true;
    c.init_idx = k;
    if (!db::ini_xref.in_bounds(k)) continue;
    auto& x = db::ini_xref(k);
    // A water set that a set file holding sets lacks would start the channel from set 1: the read
    // stops at the initial set's line rather than leave the link as it was.
    const auto& ini = input_file_names.initial;
    const std::size_t kk = static_cast<std::size_t>(k);
    const dbio::Place set_at{nm.initial_cha.trim(), kk < initial_cha_lines.size() ? initial_cha_lines[kk] : 0};
    auto water_set = [&](const auto& names, const plat::Chr<16>& name, int& idx,
                         const plat::Chr<25>& file, std::string_view what) {
      const int i = find_in_names(names, name);
      const int held = names.allocated() ? std::max(0, names.ubound()) : 0;
      dbio::require_record_of_held_database(set_at, "channel initial set " + set.name.str(), {file.view(), held, what},
                                            name.view(), i);
      if (i > 0) idx = i;
    };
    water_set(water_body_ini_module::om_water_names, set.om_init, x.om_idx, ini.om_water_ini,
              "organic-mineral water set");
    water_set(water_body_ini_module::pest_water_names, set.pest_init, x.pest_idx, ini.pest_water_ini,
              "pesticide water set");
    // The pathogen set is named by the constituent record of "initial.cha_cs" at the same
    // position; a position that file does not hold leaves the link as it is.
    const auto& cs_sets = water_body_ini_module::channel_cs_sets;
    if (cs_sets.in_bounds(k)) {
      const int i = find_in_names(db::path_water_names, cs_sets(k).path_set);
      dbio::require_record_of_held_database({"initial.cha_cs", cs_sets(k).line},
                                            "channel constituent record " + cs_sets(k).name.str(),
                                            {ini.path_water_ini.view(), dc.path_water_count, "pathogen water set"},
                                            cs_sets(k).path_set.view(), i);
      if (i > 0) x.path_idx = i;
    }
  }
  // "null" names no set: nothing to report (as for the "channel.cha" records).
  if (dc.initial_cha_count > 0) {
    dbio::require_named_record(at, user, {nm.initial_cha.view(), dc.initial_cha_count, "channel initial set"},
                               c.init.view(), init_found ? 1 : 0);
  }
  if (!init_found && dc.initial_cha_count > 0 && !dbio::is_null_name(c.init.view()))
    dbio::diag(plat::NoteEffect::changes_results, c.init, " not found (initial.cha)");
  const int h = dc.hyd_sed_lte_count > 0 ? by_name.hyd_sed.find(c.hyd.view()) : 0;
  if (dc.hyd_sed_lte_count > 0) {
    dbio::require_named_record(at, user,
                               {nm.hyd_sed_lte_cha.view(), dc.hyd_sed_lte_count, "channel hydrology-sediment"},
                               c.hyd.view(), h);
  }
  if (h > 0) {
    c.hyd_idx = h;
  } else {
    dbio::diag(plat::NoteEffect::changes_results, c.hyd, " not found (hyd-sed-lte.cha)");
  }
  const int n = dc.nutrients_cha_count > 0 ? by_name.nut.find(c.nut.view()) : 0;
  if (dc.nutrients_cha_count > 0) {
    dbio::require_named_record(at, user, {nm.nutrients_cha.view(), dc.nutrients_cha_count, "channel nutrient"},
                               c.nut.view(), n);
  }
  if (n > 0) {
    c.nut_idx = n;
  } else if (dc.nutrients_cha_count > 0 && !dbio::is_null_name(c.nut.view())) {
    dbio::diag(plat::NoteEffect::changes_results, c.nut, " not found (nutrients.cha)");
  }
}

}  // namespace

// "channel-lte.cha": each line is stored in the element of the id in its first column, the
// table sized to the largest id; lines with ids below 1 or that do not read are reported in
// "diagnostics.out" and passed over.
void channel_lte_read() {
  auto& lte = vk_channel_module::vk_lte;
  lte.allocate(0, 0);
  const LteRecordNames by_name{dbio::NameIndex(db::hyd_sed, database_counts.hyd_sed_lte_count),
                               dbio::NameIndex(db::ch_nut, database_counts.nutrients_cha_count)};
  dbio::read_id_table_lines(
      input_file_names.channel.channel_lte_cha.view(), dbio::water_body_layout(dbio::WATER_BODY_UNIT),
      dbio::OnBad::warn, [&](int imax) { lte.allocate(0, imax); },
      dbio::FnRef<void(plat::ListReader&, int, const dbio::InputFile&)>(
          [&](plat::ListReader& r, int id, const dbio::InputFile& f) {
            auto& c = lte(id);
            r >> c.name >> c.init >> c.hyd >> c.sed >> c.nut;
            resolve_lte_record(c, f.place(), by_name);
          }));
}
