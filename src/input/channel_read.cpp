#include "input/channel_read.h"

#include "control/input_file_module.h"
#include "input/channel_db.h"
#include "input/database_counts_module.h"
#include "input/table_reader.h"
#include "water_bodies/cha_sed_module.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

// Position of a set among the records of its table; 0 (reported) when the table is empty or
// no record has the name.
template <class T>
int link_set(const plat::Array1<T>& tab, int count, const plat::Chr<16>& set, const char* file) {
  int k = count > 0 ? dbio::find_name(tab, count, set.view()) : 0;
  if (k == 0) dbio::diag(set, std::string(" not found (") + file + ")");
  return k;
}

}  // namespace

void read_hydrology_cha() {
  database_counts.hydrology_cha_count = dbio::read_table_then(
      input_file_names.channel.hydrology_cha.view(), db::ch_hyd, dbio::OnBad::warn,
      [](plat::ListReader& r, db::CHANNEL_HYDROLOGY& h) {
        r >> h.name >> h.chw >> h.chd >> h.chs >> h.chl >> h.chn >> h.spare6 >> h.spare7 >> h.spare8 >> h.side_slope;
      },
      [](db::CHANNEL_HYDROLOGY& h, int) {
        if (h.chs <= 0.f) h.chs = 0.0001f;
        if (h.chn < 0.01f) h.chn = 0.01f;
        if (h.chn > 0.7f) h.chn = 0.7f;
        if (h.chl <= 0.f) h.chl = 0.001f;
        if (h.side_slope <= 1.e-6f) h.side_slope = 2.f;
      },
      dbio::water_body_layout(dbio::WATER_BODY_UNIT));
}

// Each line of "channel.cha" is stored in the element of the id in its first column, so
// that a channel object whose record number is that id finds its own line.
void channel_cha_read() {
  db::ch_dat_c.allocate(0, 0);
  db::ch_dat.allocate(0, 0);
  dbio::read_id_table_lines(
      input_file_names.channel.channel_cha.view(), dbio::water_body_layout(dbio::WATER_BODY_UNIT), dbio::OnBad::warn,
      [](int nmax) {
        db::ch_dat_c.allocate(0, nmax);
        db::ch_dat.allocate(0, nmax);
        database_counts.channel_cha_count = nmax;
      },
      [](plat::ListReader& r, int id) {
        auto& c = db::ch_dat_c(id);
        r >> c.name >> c.init >> c.hyd >> c.sed >> c.nut;
        auto& l = db::ch_dat(id);
        const auto& dc = database_counts;
        l.init = link_set(db::ch_init, dc.initial_cha_count, c.init, "initial.cha");
        l.hyd = link_set(db::ch_hyd, dc.hydrology_cha_count, c.hyd, "hydrology.cha");
        l.sed = link_set(cha_sed_module::cha_sed, dc.sediment_cha_count, c.sed, "sediment.cha");
        l.nut = link_set(db::ch_nut, dc.nutrients_cha_count, c.nut, "nutrients.cha");
      });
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

void initial_cha_read() {}

void read_nutrients_cha() {}

void hyd_sed_lte_read() {
  database_counts.hyd_sed_lte_count = dbio::read_table(
      input_file_names.channel.hyd_sed_lte_cha.view(), db::hyd_sed, dbio::OnBad::warn,
      [](plat::ListReader& r, db::CHANNEL_HYD_SED_PARAMS& h) {
        r >> h.name >> h.hs_text >> h.chw >> h.chd >> h.chs >> h.chl >> h.chn >> h.chk >> h.cherod >> h.cov >>
            h.sinuosity >> h.flood_sedfrac >> h.d50 >> h.ch_clay >> h.carbon >> h.ch_bd >> h.chss >> h.bankfull_flo >>
            h.fps >> h.fpn;
        r.items(h.spare, 3);
      },
      dbio::layout_on(plat::LTE_UNIT));
}
