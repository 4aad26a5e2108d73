#include "climate/co2.h"

#include <string>
#include <vector>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

struct Co2Record {
  int year = 0;
  float ppm = 0.0f;
};

// Records of "co2_yr.dat": title, record count, header, then year and concentration per
// line. Only the records present are kept, however many the count announces. A value that
// cannot be converted stops the run naming the file and line.
std::vector<Co2Record> read_co2_file() {
  std::vector<Co2Record> recs;
  dbio::InputFile f("co2_yr.dat", plat::INPUT_UNIT);
  if (!f.is_open() || !f.skip_item_line()) return recs;
  int count = 0;
  {
    plat::ListReader r(f.unit());
    r >> count;
    if (!dbio::read_ok(r, dbio::OnBad::stop)) return recs;
  }
  if (!f.skip_item_line()) return recs;
  for (int i = 1; i <= count; ++i) {
    Co2Record rec;
    plat::ListReader r(f.unit());
    r.take_short_record();  // told below, naming the field
    r >> rec.year >> rec.ppm;
    // A record short of its concentration would take the next line's year for it.
    static const char* const fields[] = {"the year", "the CO2 concentration"};
    if (r.value_records() > 1 || r.items_on_first_record() < 2)
      dbio::check_record_not_short(r, f.path(), fields, 2, "the record of " + std::to_string(rec.year));
    if (!dbio::read_ok(r, dbio::OnBad::stop)) break;
    recs.push_back(rec);
  }
  return recs;
}

}  // namespace

void co2_yearly() {
  using climate_module::co2_by_year;
  const auto& t = time_module::sim_time;
  plat::open_unit(plat::CO2_OUT_UNIT, "co2.out", plat::output_options());
  plat::wlist(plat::CO2_OUT_UNIT, "         YR    CO2(ppm)");

  const std::vector<Co2Record> recs = read_co2_file();
  const int n = static_cast<int>(recs.size());
  co2_by_year.allocate(1, t.nbyr);
  for (int i = 1; i <= t.nbyr; ++i) {
    float ppm = basin_module::basin_parameters.co2_ppm;
    if (n > 0) {
      // Record k stands for the calendar year (year of record 1) + k - 1; years before the
      // first record take its value, years after the last take the last.
      const int k = t.yr_start + i - recs.front().year;
      if (t.yr_start >= recs.back().year || k > n) {
        ppm = recs.back().ppm;
      } else {
        ppm = recs[static_cast<std::size_t>(k < 1 ? 0 : k - 1)].ppm;
      }
    }
    co2_by_year(i) = ppm;
  }
  for (int i = 1; i <= t.nbyr; ++i) plat::wlist(plat::CO2_OUT_UNIT, t.yr_start + i - 1, co2_by_year(i));
}
