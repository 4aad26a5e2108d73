#include <algorithm>
#include <string>

#include "climate/climate_module.h"
#include "constituents/atmo_dep_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/cs_read.h"
#include "constituents/salt_read.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

namespace {

using atmo_dep_module::ATMO_CONSTITUENT_DEP;

// One read statement; the end of the file before it is complete stops the run naming the line.
void statement_ok(const dbio::InputFile& f, plat::ListReader& r, const std::string& what) {
  dbio::require_statement(f, r, what);
}

// The deposition of every station of "atmodep.cli", station blocks in station order, laid out by
// the time code: a station line, then one line per constituent with its wet values (mg/L), then
// one per constituent with its dry values. `labelled`: each constituent line starts with a label.
void read_stations(dbio::InputFile& f, plat::Array1<plat::Array1<ATMO_CONSTITUENT_DEP>, 0>& dep, int n, bool labelled) {
  const auto& c = climate_module::atmodep_cntrl;
  const int nsta = std::max(c.num_sta, 0);
  const bool aa = c.time_code == "aa", mo = c.time_code == "mo", yr = c.time_code == "yr";
  const int num = std::max(c.num, 0);
  dep.allocate(0, nsta);
  for (int s = 1; s <= nsta; ++s) {
    auto& st = dep(s);
    st.allocate(1, n);
    if (!aa && !mo && !yr) continue;
    const std::string where = "station " + std::to_string(s);
    {
      plat::ListReader r(f.unit());
      std::string name;
      r >> name;
      statement_ok(f, r, "the heading line of " + where);
    }
    for (int part = 0; part < 2; ++part) {
      const bool wet = part == 0;
      for (int i = 1; i <= n; ++i) {
        auto& d = st(i);
        plat::ListReader r(f.unit());
        std::string label;
        if (labelled) r >> label;
        if (aa) {
          r >> (wet ? d.wet_aa : d.dry_aa);
        } else {
          auto& v = mo ? (wet ? d.wet_mo : d.dry_mo) : (wet ? d.wet_yr : d.dry_yr);
          v.allocate(1, num, 0.0f);
          for (int k = 1; k <= num; ++k) r >> v(k);
        }
        statement_ok(f, r, std::string(wet ? "the wet" : "the dry") + " deposition of constituent " +
                               std::to_string(i) + " of " + where);
      }
    }
  }
}

}  // namespace

// "salt_atmo.cli": six heading lines, then the station blocks with labelled ion lines.
void salt_atmo_cli_read() {
  dbio::InputFile f("salt_atmo.cli", plat::CONSTITUENT_ATMO_UNIT);
  if (!f.is_open()) return;
  atmo_dep_module::salt_dep_on = "y";
  for (int k = 1; k <= 6; ++k)
    if (!f.skip_line()) dbio::stop_file_ends_inside(f, "its six heading lines");
  read_stations(f, atmo_dep_module::salt_atmo_dep, constituent_mass_module::constituent_catalog.salt_list.num, true);
}

// "cs_atmo.cli": three heading lines, then the station blocks with unlabelled constituent lines.
void read_cs_atmo_cli() {
  dbio::InputFile f("cs_atmo.cli", plat::CONSTITUENT_ATMO_UNIT);
  if (!f.is_open()) return;
  atmo_dep_module::cs_dep_on = "y";
  for (int k = 1; k <= 3; ++k)
    if (!f.skip_line()) dbio::stop_file_ends_inside(f, "its three heading lines");
  read_stations(f, atmo_dep_module::cs_atmo_dep, constituent_mass_module::constituent_catalog.cs_list.num, false);
}
