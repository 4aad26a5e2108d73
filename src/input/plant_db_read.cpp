#include "input/plant_db_read.h"

#include <cmath>
#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/plant_db.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/numeric_routines.h"
#include "platform/stop.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

// The plant record in file order: three words, then the 50 numbers of the parameters.
void read_plant_fields(plat::ListReader& r, db::PLANT_DB_RECORD& p) {
  r >> p.name >> p.plant_class >> p.growth_trigger >> p.n_fix_coef >> p.days_to_maturity >> p.rue >>
      p.harvest_index >> p.lai_max >> p.lai_hu_frac1 >> p.lai_frac1 >> p.lai_hu_frac2 >> p.lai_frac2 >>
      p.lai_decline_hu >> p.lai_decline_rate >> p.canopy_height_max >> p.root_depth_max >> p.temp_opt >>
      p.temp_base >> p.spare_19 >> p.spare_20 >> p.n_frac_emerge >> p.n_frac_half >> p.n_frac_mature >>
      p.p_frac_emerge >> p.p_frac_half >> p.p_frac_mature >> p.harvest_index_min >> p.usle_c_min >>
      p.stom_cond_max >> p.vpd_threshold >> p.stom_cond_frac >> p.rue_vpd_decline >> p.co2_high >>
      p.rue_co2_high >> p.residue_decomp >> p.lai_min_dormant >> p.tree_lai_exp >> p.years_to_maturity >>
      p.tree_biomass_max >> p.light_extinction >> p.leaf_turnover_min >> p.leaf_turnover_max >>
      p.biomass_dieoff >> p.root_frac_start >> p.root_frac_end >> p.pop1 >> p.pop_lai_frac1 >> p.pop2 >>
      p.pop_lai_frac2 >> p.spare_50 >> p.aeration_thresh >> p.residue_cover_coef >> p.community_sum_coef;
}

// True when an S-curve passes through both points: distinct x, and x / y - x above 0 at both
// (0 < y < 1 for positive x), so that both logarithms are defined.
bool scurve_defined(float y1, float y2, float x1, float x2) {
  if (x1 == x2 || !(y1 > 0.f && y1 < 1.f && y2 > 0.f && y2 < 1.f)) return false;
  return x1 / y1 - x1 > 0.f && x2 / y2 - x2 > 0.f;
}

// Coefficients of one curve of a plant; points that give no curve keep it at zero and are
// reported once in "diagnostics.out".
void plant_scurve(const db::PLANT_DB_RECORD& p, const char* curve, float y1, float y2, float x1, float x2,
                  float& c1, float& c2) {
  c1 = 0.f;
  c2 = 0.f;
  if (!scurve_defined(y1, y2, x1, x2)) {
    plat::note(plat::NoteEffect::changes_results,
               input_file_names.parameter_db.plants_plt.str() + ": plant " + p.name.str() + ": the " + curve +
                   " curve through (" + std::to_string(x1) + ", " + std::to_string(y1) + ") and (" +
                   std::to_string(x2) + ", " + std::to_string(y2) + ") is not defined; it is kept at zero");
    return;
  }
  scurve_coefficients(y1, y2, x1, x2, c1, c2);
}

// Keeps the fractions at emergence, half maturity and maturity at least 0.0001 apart from the
// first down, then returns the uptake curve through (0.5, share at half maturity) and (1, share
// near maturity).
void uptake_scurve(const db::PLANT_DB_RECORD& p, const char* curve, float emerge, float& half, float& mature,
                   float& c1, float& c2) {
  if (emerge - half < 0.0001f) half = emerge - 0.0001f;
  if (half - mature < 0.0001f) mature *= 0.75f;
  const float span = emerge - mature;
  if (span == 0.f) {
    c1 = 0.f;
    c2 = 0.f;
    plat::note(plat::NoteEffect::changes_results,
               input_file_names.parameter_db.plants_plt.str() + ": plant " + p.name.str() + ": the " + curve +
                   " curve is not defined, the fractions at emergence and maturity being equal; it is kept at zero");
    return;
  }
  const float y1 = 1.f - (half - mature) / span;
  const float y2 = 1.f - 0.00001f / span;
  plant_scurve(p, curve, y1, y2, 0.5f, 1.f, c1, c2);
}

bool tuber_class(const db::PLANT_DB_RECORD& p) {
  return p.plant_class == "warm_annual_tuber" || p.plant_class == "cold_annual_tuber";
}

// Reads the community line: name, plant count and rotation year. A line that does not read
// stops the run: the plant lines that follow could not be told from community lines.
bool read_community_line(dbio::InputFile& f, db::PLANT_COMMUNITY_INI& c) {
  plat::ListReader r(f.unit());
  r >> c.name >> c.plant_count >> c.rotation_year;
  return dbio::record_read_ok(r, dbio::OnBad::stop, " (plant community line)");
}

db::PLANT_COMMUNITY_INI default_community() {
  db::PLANT_COMMUNITY_INI c;
  c.plants.allocate(1, 1);
  return c;
}

}  // namespace

void plants_plt_read() {
  // A class or trigger the plant steps do not know left the plant without dormancy, root and
  // harvest behaviour; it stops.
  auto known_class = [](db::PLANT_DB_RECORD& p, int, dbio::Place at) {
    dbio::require_choice(at, "plant " + p.name.str(), "plant_class", p.plant_class.view(), db::plant_classes);
    dbio::require_choice(at, "plant " + p.name.str(), "growth_trigger", p.growth_trigger.view(), db::growth_triggers);
  };
  const int n = dbio::read_table_then(input_file_names.parameter_db.plants_plt.view(), db::plant_db, read_plant_fields,
                                      known_class, dbio::named_layout("plant", dbio::layout_on(plat::PLANT_DB_UNIT)));
  // A perennial reaches maturity in one year at the least.
  for (int i = 1; i <= n; ++i)
    if (db::plant_db(i).years_to_maturity < 1) db::plant_db(i).years_to_maturity = 1;
  db::plant_curves.allocate(0, n);
  database_counts.plant_db_count = n;
}

void plant_curves_init() {
  const float rsdco = basin_module::basin_parameters.rsdco;
  for (int i = 1; i <= database_counts.plant_db_count; ++i) {
    auto& p = db::plant_db(i);
    auto& c = db::plant_curves(i);
    if (p.biomass_dieoff <= 1.e-6f) p.biomass_dieoff = 1.f;
    if (p.light_extinction < 1.e-6f) p.light_extinction = 0.65f;
    if (p.residue_decomp < 1.e-6f) p.residue_decomp = rsdco;
    p.usle_c_min = std::fmin(1.f, std::fmax(0.f, p.usle_c_min));
    p.lai_max = std::fmin(10.f, std::fmax(0.f, p.lai_max));
    if (p.root_frac_start <= 0.f) p.root_frac_start = 0.4f;
    if (p.root_frac_end <= 0.f) p.root_frac_end = 0.2f;
    if (p.aeration_thresh <= 0.f) p.aeration_thresh = 0.2f;
    if (p.residue_cover_coef <= 0.f) p.residue_cover_coef = 0.4f;
    if (p.community_sum_coef <= 0.f) p.community_sum_coef = 0.04f;
    if (tuber_class(p)) p.root_frac_end = 0.7f;
    if (p.harvest_index > 0.7f) p.harvest_index = 0.02f;

    // Open water and plants that do not grow have no curves.
    if (p.rue <= 0.f || p.name == "WATR") continue;

    if (p.pop1 + p.pop2 > 1.e-6f) {
      p.pop1 /= 1001.f;
      p.pop2 /= 1001.f;
      plant_scurve(p, "population", p.pop_lai_frac1, p.pop_lai_frac2, p.pop1, p.pop2, c.pop_c1, c.pop_c2);
    }
    plant_scurve(p, "leaf-area", p.lai_frac1, p.lai_frac2, p.lai_hu_frac1, p.lai_hu_frac2, c.lai_c1, c.lai_c2);
    if (p.co2_high == 330.f) p.co2_high = 660.f;
    plant_scurve(p, "CO2", p.rue / 100.f, p.rue_co2_high / 100.f, 330.f, p.co2_high, c.co2_c1, c.co2_c2);

    if (p.usle_c_min < 0.0001f) p.usle_c_min = 0.001f;
    c.ln_usle_c_min = std::log(p.usle_c_min);
    uptake_scurve(p, "nitrogen-uptake", p.n_frac_emerge, p.n_frac_half, p.n_frac_mature, c.n_c1, c.n_c2);
    uptake_scurve(p, "phosphorus-uptake", p.p_frac_emerge, p.p_frac_half, p.p_frac_mature, c.p_c1, c.p_c2);

    // The conductance line runs through (1, 1) and (vpd_threshold, stom_cond_frac).
    if (p.vpd_threshold != 1.f) {
      c.stom_cond_slope = (1.f - p.stom_cond_frac) / (p.vpd_threshold - 1.f);
    } else {
      plat::note(plat::NoteEffect::changes_results,
                 input_file_names.parameter_db.plants_plt.str() + ": plant " + p.name.str() +
                     ": vpd_threshold 1 gives no conductance line; its slope is kept at zero");
    }
  }
}

void transplant_plt_read() {
  database_counts.transplant_count = dbio::read_table(
      "transplant.plt", db::transplants, [](plat::ListReader& r, db::TRANSPLANT_RECORD& t) {
        r >> t.name >> t.spare_1 >> t.biomass >> t.hu_frac >> t.age_frac >> t.population;
      },
      dbio::named_layout("transplant", dbio::layout_on(plat::PLANT_DB_UNIT)));
}

void plant_ini_read() {
  auto& com = db::plant_communities;
  database_counts.plant_community_count = 0;
  com.allocate(0, 0, default_community());
  const auto& name = input_file_names.initial.plant_ini;
  if (!dbio::input_present(name.view())) return;
  dbio::InputFile f(name.view(), plat::PLANT_INI_UNIT);
  if (!f.is_open() || !f.skip_title_header()) return;

  // Counting pass: every community line is followed by the plant lines it announces; a file
  // that ends among them stops the run, as the community would start on the default one.
  // Blank lines are passed over, as the reading pass's free-format reads pass over them.
  int n = 0;
  std::vector<dbio::NamedLine> names;  // the HRUs name the communities
  for (;;) {
    db::PLANT_COMMUNITY_INI c;
    if (!read_community_line(f, c)) break;
    names.push_back({c.name.str(), f.line()});
    for (int j = 1; j <= c.plant_count; ++j) {
      if (!f.skip_item_line()) {
        dbio::stop_file_ends_inside(f, "plant community " + c.name.str() + ", which announces " +
                                           dbio::count_of(c.plant_count, "plant") + " (" + std::to_string(j - 1) +
                                           " given)");
      }
    }
    ++n;
  }
  names.resize(n);
  dbio::check_names_unique(f.path(), names, "plant community");

  dbio::allocate_checked(f, com, "the number of plant communities", 0, n, default_community());
  f.rewind();
  f.skip_title_header();
  const int nplants = database_counts.plant_db_count;
  for (int i = 1; i <= n; ++i) {
    db::PLANT_COMMUNITY_INI c;
    if (!read_community_line(f, c)) break;
    const int np = c.plant_count > 0 ? c.plant_count : 0;
    // Every plant is a line of the file: the file bounds the count before it sizes the list.
    dbio::bounded_count(f.place(), np, 0, dbio::values_in_file_at_most(f.path()),
                        "the plant count of community " + c.name.str(), "the values the file can hold");
    dbio::allocate_checked(f, c.plants, "the plant count of community " + c.name.str(), 1, np);
    bool eof = false;
    for (int j = 1; j <= np; ++j) {
      auto& e = c.plants(j);
      plat::ListReader r(f.unit());
      std::string growing = "y";  // read whole: the field keeps one letter
      r >> e.name >> growing >> e.lai_init >> e.biomass_init >> e.hu_frac_init >> e.spare_60 >> e.age_frac_init >>
          e.residue_init;
      // A value that does not read, or a line the end of the file cuts short, would start the
      // plant on defaults: the run stops naming it.
      if (!dbio::record_read_ok(r, dbio::OnBad::stop)) {
        eof = true;
        break;
      }
      // The flag's first letter, "y" or "n" in any letter case; any other word starts the plant
      // as not growing, with a note counted on the console.
      e.growing = dbio::yes_no_or_other(f.place(), "plant " + std::to_string(j) + " of plant community " +
                                                       c.name.str(), "the growing flag", growing, "n",
                                        "a plant that is not growing at the start");
      // An entry with no plant of its name keeps plant record 1; without plants at all it
      // keeps the default record 0, so that it never names a record that does not exist.
      const int k = dbio::find_name(db::plant_db, nplants, e.name.view());
      if (k > 0) {
        e.db_index = k;
      } else if (nplants > 0) {
        // A plant name the plant database lacks stops the run instead of growing plant record 1.
        dbio::require_named_record(f.place(), "plant " + std::to_string(j) + " of plant community " + c.name.str(),
                                   {input_file_names.parameter_db.plants_plt.view(), nplants, "plant"},
                                   e.name.view(), 0);
        dbio::diag(plat::NoteEffect::changes_results, " plant com", i, " plant numb", j, e.name,
                   " not found in plants.plt database");
      } else {
        e.db_index = 0;
      }
    }
    // A community cut short by the end of the file keeps its default.
    if (eof) break;
    com(i) = std::move(c);
  }
  database_counts.plant_community_count = n;
}
