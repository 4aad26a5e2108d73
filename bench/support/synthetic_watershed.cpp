/*
 * Writes a complete input folder for a synthetic watershed: a plan is drawn from the options
 * first, then one function per table, or group of tables, turns it into text. Layout is the shared
 * state. HRUs are grouped into routing units, each with one channel and one aquifer of the same
 * number, and channel c drains to channel c / 2, so channel 1 is the outlet. The tables refer to
 * each other by these numbers and by set names, so a change of numbering or naming has to be made
 * in every writer that uses it. Copying the basic example's files comes before the writers because
 * some of them edit the copies in place.
 */
#include "support/synthetic_watershed.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace bench_support {

namespace {

// Databases and constituent inputs taken unchanged from the basic example.
constexpr const char* COPIED_FILES[] = {
    "codes.bsn",      "parameters.bsn", "constituents.cs", "plants.plt",      "fertilizer.frt",
    "fertilizer.frt_cs", "tillage.til", "pesticide.pes",   "pathogens.pth",   "harv.ops",
    "chem_app.ops",   "management.sch", "cntable.lum",     "cons_practice.lum", "ovn_table.lum",
    "plant.ini",      "path_hru.ini",   "salt_hru.ini",    "cs_hru.ini",      "cs_uptake",
    "cs_reactions",   "cs_irrigation",  "salt_irrigation", "hydrology.hyd",   "topography.hyd",
    "field.fld",      "hyd-sed-lte.cha", "initial.res",    "hydrology.res",   "sediment.res",
    "nutrients.res",  "weir.res",       "res_rel.dtl",     "aquifer.aqu",     "channel.cha",
    "hydrology.cha",  "basins_carbon.tes",
};

// Land uses: name in "landuse.lum", slope, hydrology set and share (in twentieths).
struct LandUse {
  const char* lum;
  const char* topo;
  const char* hydro;
  int twentieths;
};
// The shares have to add up to 20 (8 + 5 + 5 + 2), and the same holds for the varied table below
// (6 + 3 + 5 + 4 + 2). The draw in plan() walks the table without a bounds check, so a smaller sum
// would let it run past the last row.
constexpr LandUse LAND_USES[] = {
    {"agrl_lum", "topo_gentle", "hyd_cropland", 8},
    {"past_lum", "topo_moderate", "hyd_grassland", 5},
    {"frst_lum", "topo_steep", "hyd_forest", 5},
    {"urbn_lum", "topo_gentle", "hyd_grassland", 2},
};

// Land uses of the varied watershed (the slope and hydrology are drawn apart): the four above and
// the crop rotation farmed on the contour.
constexpr LandUse VARIED_LAND_USES[] = {
    {"agrl_lum", "", "", 6}, {"agrc_lum", "", "", 3}, {"past_lum", "", "", 5},
    {"frst_lum", "", "", 4}, {"urbn_lum", "", "", 2},
};
// These three numbers are both the range of the draws in plan() and the number of sets written to
// the databases. An HRU can therefore only name a set that exists: draw 0 stands for "_v01" and
// draw 11 for "soil_v12".
constexpr int VARIED_SOILS = 12;
constexpr int VARIED_SLOPES = 24;
constexpr int VARIED_HYDROLOGY = 8;

// An output file whose failures become exceptions. Opening and closing are checked, the single
// writes between them are not: a failed write leaves the stream in its failed state, which close()
// then finds.
class Out {
 public:
  // path_ is declared before f_ and kept only for the message of close(). Opening truncates an
  // existing file, so a writer that edits a file has to read it before it constructs an Out on it.
  explicit Out(const fs::path& p) : path_(p), f_(p) {
    if (!f_) throw std::runtime_error("cannot write " + p.string());
  }
  Out& operator<<(const std::string& s) {
    f_ << s;
    return *this;
  }
  // Has to be called at the end of each writer. Closing flushes the buffer, which is where a full
  // disk may first show, and the stream's destructor would drop that failure silently.
  void close() {
    f_.close();
    if (!f_) throw std::runtime_error("cannot finish " + path_.string());
  }
 private:
  fs::path path_;
  std::ofstream f_;
};

// The attribute makes the compiler check the arguments against the format, as it does for printf.
// That is why the callers cast 64-bit integers to long long for %lld: std::int64_t may be another
// type of the same size.
std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // vsnprintf returns the length the whole text would have had, without the terminating zero. A
  // result of 511 characters still fits the buffer; 512 or more means the text was cut, and a cut
  // table row must not reach a file.
  if (n < 0 || n >= static_cast<int>(sizeof buf)) throw std::runtime_error("line too long in synthetic watershed");
  return buf;
}

// The stream-buffer iterators take each character as it is, spaces and line ends included, which
// the edits of the copied tables depend on.
std::string read_whole(const fs::path& p) {
  std::ifstream f(p);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Shared by all connection tables. SRC_TOT tells how many groups of four outflow columns follow in
// a row: 0 for HRUs and the outlet, 1 for channels, aquifers and reservoirs, 2 for routing units.
const char* connection_header() {
  return "NUMB NAME GISID AREA LAT LONG ELEV PROPS WST CONST OVER RULE SRC_TOT OBTYPE_OUT1 OBTYPNO_OUT1 "
         "HTYPE_OUT1 FRAC_OUT1 OBTYPE_OUT2 OBTYPNO_OUT2 HTYPE_OUT2 FRAC_OUT2\n";
}

// The numbering, sizes and random choices that all writers share, filled by plan() and only read
// afterwards. Objects are numbered from 1, so the vectors have one element more than there are
// objects and element 0 stays unused.
struct Layout {
  std::int64_t n = 0;        // HRUs
  std::int64_t units = 0;    // routing units = channels = aquifers
  // HRUs in each unit except perhaps the last, which takes what is left.
  std::int64_t per_unit = 0;
  std::vector<std::int64_t> reservoir_of;  // channel -> reservoir number below it, 0 for none
  std::int64_t reservoirs = 0;
  std::vector<double> hru_area;
  // Index into VARIED_LAND_USES when varied is set, otherwise into LAND_USES. The two tables
  // differ in order, so an index must be read with the table it was drawn from.
  std::vector<int> hru_use;
  // The varied watershed's draws of each HRU, from 0: soil, slope and hydrology set.
  bool varied = false;
  // This and the next two vectors stay empty unless varied is set.
  std::vector<int> hru_soil;
  std::vector<int> hru_topo;
  std::vector<int> hru_hydro;
  // Sum of the HRU areas of each unit in hectares, without the units upstream.
  std::vector<double> unit_area;
  int stations = 1;

  // The three functions agree on consecutive blocks. With 10 HRUs and 4 per unit there are 3
  // units: HRUs 1-4, 5-8 and 9-10. HRU 9 gives 8 / 4 + 1 = 3, and last_hru(3) returns n = 10
  // instead of 12.
  std::int64_t unit_of(std::int64_t h) const { return std::min(units, (h - 1) / per_unit + 1); }
  std::int64_t first_hru(std::int64_t u) const { return (u - 1) * per_unit + 1; }
  std::int64_t last_hru(std::int64_t u) const { return u == units ? n : u * per_unit; }
  // Spreads the stations over the units in consecutive blocks. With 10 units and 3 stations, units
  // 1-4 get station 1, units 5-7 station 2 and units 8-10 station 3. plan() keeps stations at or
  // below units, so each station has at least one unit.
  int station_of(std::int64_t u) const { return static_cast<int>((u - 1) * stations / units) + 1; }
  // Coordinates of a unit on a square grid of about 5 km cells.
  double lat(std::int64_t u) const { return 42.0 + 0.045 * static_cast<double>((u - 1) % 64); }
  // The grid fills 64 units northwards, then moves one column east: unit 64 lies at 44.835 north,
  // unit 65 is back at 42.0 and 0.06 degrees further east. After 64 columns, 4096 units, the
  // coordinates repeat.
  double lon(std::int64_t u) const { return -94.0 + 0.06 * static_cast<double>((u - 1) / 64 % 64); }
  // Elevation falls towards the outlet (channel 1).
  double elev(std::int64_t u) const {
    // Counts the steps down the channel tree to channel 1, 6 m each. Channel 5 goes 5, 2, 1, so
    // its depth is 2 and its elevation 252 m; channel 1 itself lies at 240 m.
    int depth = 0;
    for (std::int64_t c = u; c > 1; c /= 2) ++depth;
    return 240.0 + 6.0 * depth;
  }
};

// Checks the options and makes the random choices that belong to single HRUs. The draws come in a
// fixed order from one generator, so adding, removing or moving a draw changes every later value
// for the same seed.
Layout plan(const SyntheticWatershedOptions& o) {
  if (o.hrus < 1 || o.hrus > 10'000'000) throw std::runtime_error("HRU count outside 1..10000000");
  // The limit of 99 stations keeps their numbers within the two digits of "sta_%02d". The lower
  // limits also protect the divisions and the remainder below from a zero divisor.
  if (o.hrus_per_unit < 1 || o.channels_per_reservoir < 1 || o.stations < 1 || o.stations > 99)
    throw std::runtime_error("synthetic watershed options out of range");
  Layout l;
  l.n = o.hrus;
  l.per_unit = o.hrus_per_unit;
  // Rounds up, so that a partly filled last unit counts: 10 HRUs with 4 per unit give 13 / 4 = 3
  // units.
  l.units = (l.n + l.per_unit - 1) / l.per_unit;
  // More stations than units would leave some without a unit, so the number is cut to the number
  // of units.
  l.stations = static_cast<int>(std::min<std::int64_t>(o.stations, l.units));

  // A reservoir below channel 2, 2 + k, 2 + 2k, ...; below channel 1 when it is the only one.
  l.reservoir_of.assign(static_cast<std::size_t>(l.units) + 1, 0);
  for (std::int64_t c = 1; c <= l.units; ++c) {
    // With 3 channels per reservoir, channels 2, 5, 8 and so on get one. Reservoirs are numbered
    // in channel order, which lets write_channels() write their rows in rising order in its one
    // pass over the channels.
    const bool here = l.units == 1 ? c == 1 : c >= 2 && (c - 2) % o.channels_per_reservoir == 0;
    if (here) l.reservoir_of[static_cast<std::size_t>(c)] = ++l.reservoirs;
  }

  // The generator's raw numbers are reduced with % instead of a library distribution. The standard
  // fixes the sequence of mt19937 for a seed but leaves the algorithms of the distributions to
  // each library.
  std::mt19937 rng(o.seed);
  l.hru_area.assign(static_cast<std::size_t>(l.n) + 1, 0.0);
  l.hru_use.assign(static_cast<std::size_t>(l.n) + 1, 0);
  l.unit_area.assign(static_cast<std::size_t>(l.units) + 1, 0.0);
  // The varied plan takes five draws per HRU, the plain one two. With the same seed the first HRU
  // gets the same area in both, but the areas part from the second HRU on.
  if (o.varied) {
    l.varied = true;
    l.hru_soil.assign(static_cast<std::size_t>(l.n) + 1, 0);
    l.hru_topo.assign(static_cast<std::size_t>(l.n) + 1, 0);
    l.hru_hydro.assign(static_cast<std::size_t>(l.n) + 1, 0);
    for (std::int64_t h = 1; h <= l.n; ++h) {
      const auto at = static_cast<std::size_t>(h);
      // The remainder is 0 to 4500 hundredths of a hectare, so each area is a whole number of
      // hundredths and the two decimals printed in hru.con show it in full.
      l.hru_area[at] = 5.0 + static_cast<double>(rng() % 4501) / 100.0;  // 5 .. 50 ha
      int pick = static_cast<int>(rng() % 20);
      int use = 0;
      while (pick >= VARIED_LAND_USES[use].twentieths) pick -= VARIED_LAND_USES[use++].twentieths;
      l.hru_use[at] = use;
      l.hru_soil[at] = static_cast<int>(rng() % VARIED_SOILS);
      l.hru_topo[at] = static_cast<int>(rng() % VARIED_SLOPES);
      l.hru_hydro[at] = static_cast<int>(rng() % VARIED_HYDROLOGY);
      l.unit_area[static_cast<std::size_t>(l.unit_of(h))] += l.hru_area[at];
    }
    return l;
  }
  for (std::int64_t h = 1; h <= l.n; ++h) {
    const double a = 5.0 + static_cast<double>(rng() % 4501) / 100.0;  // 5 .. 50 ha
    // A number from 0 to 19 is placed in the table by taking off each share in turn. For 14: less
    // 8 is 6, less 5 is 1, and 1 is below the next 5, so the use is row 2, "frst_lum".
    int pick = static_cast<int>(rng() % 20);
    int use = 0;
    while (pick >= LAND_USES[use].twentieths) pick -= LAND_USES[use++].twentieths;
    l.hru_area[static_cast<std::size_t>(h)] = a;
    l.hru_use[static_cast<std::size_t>(h)] = use;
    l.unit_area[static_cast<std::size_t>(l.unit_of(h))] += a;
  }
  return l;
}

// The master list of input files, one row per group, with "null" for a file the watershed does not
// have. A table that is renamed, added or dropped in a writer or in COPIED_FILES has to be changed
// here too.
void write_file_cio(const fs::path& dir) {
  Out f(dir / "file.cio");
  f << "file.cio: synthetic watershed\n"
    << "simulation      time.sim        print.prt       null            object.cnt      constituents.cs\n"
    << "basin           codes.bsn       parameters.bsn\n"
    << "climate         weather-sta.cli weather-wgn.cli null            null            null            null"
       "            null            null            null\n"
    << "connect         hru.con         null            rout_unit.con   null            null            "
       "aquifer.con     null            null            reservoir.con   null            null            null"
       "            outlet.con      chandeg.con\n"
    << "channel         null            channel.cha     hydrology.cha   null            null            "
       "channel-lte.cha hyd-sed-lte.cha null\n"
    << "reservoir       initial.res     reservoir.res   hydrology.res   sediment.res    nutrients.res   "
       "weir.res        null            null\n"
    << "routing_unit    rout_unit.def   rout_unit.ele   rout_unit.rtu   null\n"
    << "hru             hru-data.hru    null\n"
    << "exco            null            null            null            null            null            null\n"
    << "recall          null\n"
    << "dr              null            null            null            null            null            null\n"
    << "aquifer         null            aquifer.aqu\n"
    << "herd            null            null            null\n"
    << "water_rights    null            null            null\n"
    << "link            null            null\n"
    << "hydrology       hydrology.hyd   topography.hyd  field.fld\n"
    << "structural      null            null            null            null            null\n"
    << "parameter_db    plants.plt      fertilizer.frt  tillage.til     pesticide.pes   pathogens.pth   null"
       "            null            urban.urb       null            null\n"
    << "ops             harv.ops        null            null            chem_app.ops    null            null\n"
    << "lum             landuse.lum     management.sch  cntable.lum     cons_practice.lum ovn_table.lum\n"
    << "chg             null            null            null            null            null            null"
       "            null            null            null\n"
    << "init            plant.ini       soil_plant.ini  null            null            null            "
       "path_hru.ini    null            null            null            null            null\n"
    << "soils           soils.sol       null            null\n"
    << "decision_table  null            res_rel.dtl     null            null\n"
    << "regions        ";
  for (int i = 0; i < 17; ++i) f << " null";
  f << "\n"
    << "pcp_path        null\n"
    << "tmp_path        null\n"
    << "slr_path        null\n"
    << "hmd_path        null\n"
    << "wnd_path        null\n";
  f.close();
}

// Fills the counts returned to the caller along with the file. The object counts are assigned, but
// the area is added to what c already holds, so c has to come in fresh.
void write_object_cnt(const fs::path& dir, const Layout& l, SyntheticWatershedCounts& c) {
  c.hrus = l.n;
  c.units = l.units;
  c.channels = l.units;
  c.aquifers = l.units;
  c.reservoirs = l.reservoirs;
  c.outlets = 1;
  // The total has to match the rows of the connection tables. For 10 HRUs in 3 units with one
  // reservoir it is 10 + 3 + 3 + 3 + 1 + 1 = 21.
  c.objects = c.hrus + c.units + c.aquifers + c.channels + c.reservoirs + c.outlets;
  for (std::int64_t u = 1; u <= l.units; ++u) c.area_ha += l.unit_area[static_cast<std::size_t>(u)];
  Out f(dir / "object.cnt");
  // The values follow the heading by position only. The channels go in the "lcha" column near the
  // end while "cha" stays 0, so their argument comes after that of the reservoirs.
  f << "object.cnt: synthetic watershed\n"
    << "name                       ls_area   tot_area   obj   hru  lte   ru  gwfl karstel  aqu   cha   res   rec  "
       "exco   dlr  spr1  spr2   out  lcha  spr3  spr4  spr5\n"
    << fmt("synthetic  %.1f  %.1f  %lld  %lld  0  %lld  0  0  %lld  0  %lld  0  0  0  0  0  1  %lld  0  0  0\n",
           c.area_ha, c.area_ha, static_cast<long long>(c.objects), static_cast<long long>(c.hrus),
           static_cast<long long>(c.units), static_cast<long long>(c.aquifers),
           static_cast<long long>(c.reservoirs), static_cast<long long>(c.channels));
  f.close();
}

void write_time_sim(const fs::path& dir, int year) {
  Out f(dir / "time.sim");
  f << "time.sim: synthetic watershed, one year\n"
    << "day_start  yrc_start   day_end   yrc_end      step\n"
    << fmt("        1       %d         0      %d         1\n", year, year);
  f.close();
}

// Every row of the output list is written whether its table is on or off, spare rows included.
// With outputs set, two tables are turned on, daily only; the monthly, yearly and average columns
// stay "n".
void write_print_prt(const fs::path& dir, bool outputs) {
  static constexpr const char* ROWS[] = {
      "basin_wb",     "basin_nb",       "basin_ls",      "basin_pw",      "basin_aqu",     "basin_res",
      "basin_cha",    "basin_vk_cha",   "basin_psc",     "spare_row10",   "spare_row11",   "spare_row12",
      "spare_row13",  "spare_row14",    "spare_row15",   "spare_row16",   "spare_row17",   "water_allo",
      "lsunit_wb",    "lsunit_nb",      "lsunit_ls",     "lsunit_pw",     "hru_wb",        "hru_nb",
      "hru_ls",       "hru_pw",         "hru_lte_wb",    "spare_row28",   "hru_lte_ls",    "hru_lte_pw",
      "channel",      "channel_vk",     "aquifer",       "reservoir",     "recall",        "hyd",
      "ru",           "pest",           "basin_salt",    "hru_salt",      "rout_unit_salt", "aquifer_salt",
      "channel_salt", "reservoir_salt", "wetland_salt",  "basin_cs",      "hru_cs",        "rout_unit_cs",
      "aquifer_cs",   "channel_cs",     "reservoir_cs",  "spare_row52",
  };
  Out f(dir / "print.prt");
  f << (outputs ? "print.prt: synthetic watershed, daily HRU water balance and channels\n"
                : "print.prt: synthetic watershed, every table off\n")
    << "nyskip      day_start  yrc_start    day_end    yrc_end   interval\n"
    << "     0              0          0          0          0          1\n"
    << "aa_int_cnt\n"
    << "     0\n"
    << "csvout     carbon     spare\n"
    << "     n          n          n\n"
    << "crop_yld   mgtout     hydcon     fdcout\n"
    << "     n          n          n          n\n"
    << "objects          daily  monthly   yearly   avann\n";
  for (const char* row : ROWS) {
    const std::string name(row);
    const bool daily = outputs && (name == "hru_wb" || name == "channel_vk");
    f << fmt("%-16s %6s %8s %8s %7s\n", row, daily ? "y" : "n", "n", "n", "n");
  }
  f.close();
}

void write_weather(const fs::path& dir, const fs::path& basic, const Layout& l) {
  // The generator statistics of the basic example at each station, the stations spread north
  // to south over the watershed.
  std::ifstream in(basic / "weather-wgn.cli");
  if (!in) throw std::runtime_error("cannot read " + (basic / "weather-wgn.cli").string());
  // The first three lines are the file's title, the station's own line and the column heading. The
  // station line is read only to get past it, since each synthetic station gets its own name and
  // position below.
  std::string title, station, header;
  std::getline(in, title);
  std::getline(in, station);
  std::getline(in, header);
  std::string months;
  for (int m = 0; m < 12; ++m) {
    std::string line;
    // This also catches a file of fewer than three lines: the reads above are not checked, but
    // once one of them fails, this one fails as well.
    if (!std::getline(in, line)) throw std::runtime_error("weather-wgn.cli of the basic example is short");
    months += line + "\n";
  }
  Out w(dir / "weather-wgn.cli");
  Out s(dir / "weather-sta.cli");
  w << "weather-wgn.cli: generator statistics of the synthetic watershed\n";
  s << "weather-sta.cli: weather stations of the synthetic watershed\n"
    << "name            wgn        pgage  tgage  sgage  hgage  wgage  petgage  atmodep\n";
  for (int k = 1; k <= l.stations; ++k) {
    // All generators share the same twelve months and differ only in name, latitude and elevation:
    // station 3 lies at 43.00 north and 290.0 m. The line break after the heading is added back
    // because getline removed it.
    w << fmt("wgn_%02d  %.2f  -93.62  %.1f  20.0\n", k, 42.0 + 0.5 * (k - 1), 300.0 - 5.0 * (k - 1)) << header
      << "\n"
      << months;
    s << fmt("sta_%02d   wgn_%02d   sim  sim  sim  sim  sim  null  null\n", k, k);
  }
  w.close();
  s.close();
}

// The plain watershed has this one soil, and write_hrus() refers to it by the name
// "silt_loam_5ly".
void write_soils(const fs::path& dir) {
  // Five layers of silt loam, deepening and denser downwards.
  Out f(dir / "soils.sol");
  f << "soils.sol: five-layer soil of the synthetic watershed\n"
    << "name                nly  hyd_grp   dp_tot  anion_excl  perc_crk  texture\n"
    << "silt_loam_5ly         5  B         2000.0     0.50       0.01    silt_loam\n"
    << "    100.0  1.30  0.21  18.0  2.00  17.0  63.0  20.0  1.0  0.13  0.32  0.0  0.0  6.4\n"
    << "    300.0  1.35  0.20  15.0  1.60  18.0  62.0  20.0  1.0  0.13  0.32  0.0  0.0  6.5\n"
    << "    700.0  1.45  0.18   9.0  0.90  24.0  56.0  20.0  2.0  0.13  0.32  0.0  0.0  6.8\n"
    << "   1200.0  1.50  0.16   6.0  0.60  26.0  54.0  20.0  3.0  0.13  0.31  0.0  0.0  7.0\n"
    << "   2000.0  1.55  0.15   4.0  0.40  28.0  52.0  20.0  5.0  0.13  0.30  0.0  0.0  7.2\n";
  f.close();
}

// A uniform draw in [lo, hi].
double draw(std::mt19937& rng, double lo, double hi) {
  // 4294967295 is the largest number mt19937 returns, so both ends can be reached. Each call takes
  // exactly one number from the generator.
  return lo + (hi - lo) * static_cast<double>(rng()) / 4294967295.0;
}

// Twelve soils of 3 to 8 layers, their texture, density, water
// capacity, conductivity and carbon drawn per soil and drifting with depth within sound ranges
// (sand, silt and clay summing to 100 %, layers deepening downwards).
void write_varied_soils(const fs::path& dir, unsigned seed) {
  // The soils have their own generator, seeded apart from that of plan() and from that of the
  // slopes. The same seed therefore gives the same twelve soils however many HRUs there are.
  std::mt19937 rng(seed + 1);
  Out f(dir / "soils.sol");
  f << "soils.sol: soils of the varied synthetic watershed\n"
    << "name                nly  hyd_grp   dp_tot  anion_excl  perc_crk  texture\n";
  static constexpr const char* GROUPS[] = {"A", "B", "C", "D"};
  for (int k = 0; k < VARIED_SOILS; ++k) {
    // 3 plus a remainder of 0 to 5, hence 3 to 8 layers.
    const int nly = 3 + static_cast<int>(rng() % 6);
    const double total = std::round(draw(rng, 900.0, 2600.0));
    double clay = draw(rng, 6.0, 38.0);
    double silt = draw(rng, 12.0, 64.0);
    const double bd_top = draw(rng, 1.15, 1.50);
    const double awc_top = draw(rng, 0.09, 0.23);
    // Clay lowers the conductivity: at 30 % clay the factor is 0.5. The drawn clay is at most 38
    // %, so the factor stays above 0.36 and the value positive.
    const double k_top = draw(rng, 3.0, 90.0) * (1.0 - clay / 60.0);
    double carbon = draw(rng, 0.6, 3.6);
    const double alb = draw(rng, 0.08, 0.20);
    const double usle_k = draw(rng, 0.15, 0.45);
    const double ph = draw(rng, 5.4, 7.6);
    const double rock = std::round(draw(rng, 0.0, 12.0));
    // The hydrologic group follows the surface clay: sandy soils drain fast (A), clays slowly (D).
    const int group = clay < 14.0 ? 0 : clay < 22.0 ? 1 : clay < 30.0 ? 2 : 3;
    f << fmt("soil_v%02d  %d  %s  %.1f  %.2f  %.3f  varied\n", k + 1, nly, GROUPS[group], total,
             draw(rng, 0.3, 0.6), draw(rng, 0.0, 0.05));
    double above = 0.0;
    for (int ly = 1; ly <= nly; ++ly) {
      // Thin layers near the surface, thicker below.
      const double share = std::pow(static_cast<double>(ly) / nly, 1.5);
      // The last layer ends exactly at the total depth given in the soil's heading row, free of
      // rounding. With 4 layers and 1000 mm the depths are 125, 354, 650 and 1000; each layer
      // above the last is at least 10 mm thick.
      const double z = ly == nly ? total : std::max(above + 10.0, std::round(total * share));
      // Clay moves first because the upper bound of silt depends on it. Silt may take at most 95 -
      // clay, which leaves at least 5 % sand. With clay at its limit of 55 that bound is 40, still
      // above the lower bound of 5 that clamp needs.
      clay = std::clamp(clay + draw(rng, -2.0, 6.0), 3.0, 55.0);
      silt = std::clamp(silt + draw(rng, -5.0, 3.0), 5.0, 95.0 - clay);
      const double sand = 100.0 - clay - silt;
      // 0 for the top layer, which so keeps the drawn surface values, and always below 1. In the
      // last of 5 layers it is 0.8: the density is 0.20 higher, the water capacity 72 % and the
      // conductivity 44 % of the surface value.
      const double depth_share = static_cast<double>(ly - 1) / nly;
      f << fmt("    %.1f  %.2f  %.3f  %.2f  %.2f  %.1f  %.1f  %.1f  %.1f  %.2f  %.2f  0.0  0.0  %.1f\n", z,
               bd_top + 0.25 * depth_share, awc_top * (1.0 - 0.35 * depth_share),
               std::max(0.5, k_top * (1.0 - 0.7 * depth_share)), carbon, clay, silt, sand,
               std::min(60.0, rock + 4.0 * (ly - 1)), alb, usle_k, ph + 0.15 * (ly - 1));
      // Reduced after the row is written, so the top layer carries the drawn carbon and each
      // deeper one 40 to 80 % of the layer above, but not less than 0.05.
      carbon = std::max(0.05, carbon * draw(rng, 0.4, 0.8));
      above = z;
    }
  }
  f.close();
}

// Appends `lines` to the copied file `name` of the folder.
void append_lines(const fs::path& dir, const char* name, const std::string& lines) {
  // The whole file is read before Out opens it, because opening empties it. A missing line end is
  // added so that the first new row does not run into the last old one.
  std::string all = read_whole(dir / name);
  if (!all.empty() && all.back() != '\n') all += '\n';
  Out f(dir / name);
  f << all << lines;
  f.close();
}

// The reaction lines of "cs_reactions", placed by their object numbers: the copied file's
// parameter table and materials, then one line per HRU and one per aquifer, all on set 1 with
// the basic example's material fraction.
void write_cs_reactions(const fs::path& dir, const Layout& l) {
  const std::string all = read_whole(dir / "cs_reactions");
  // The search starts with a line break so that only a line beginning with "hru " matches. The cut
  // is made one character later to keep that line break; without such a heading the whole file is
  // kept.
  const std::size_t hru_heading = all.find("\nhru ");
  std::string text = all.substr(0, hru_heading == std::string::npos ? all.size() : hru_heading + 1);
  text += "hru  set  material_frac\n";
  for (std::int64_t k = 1; k <= l.n; ++k) text += std::to_string(k) + "  1  0.02\n";
  text += "aquifer  set  material_frac\n";
  for (std::int64_t k = 1; k <= l.units; ++k) text += std::to_string(k) + "  1  0.02\n";
  Out f(dir / "cs_reactions");
  f << text;
  f.close();
}

// 24 slopes from 0.3 % to 30 %, shorter slopes the steeper they are, and 8 hydrology sets
// (canopy store, soil evaporation and plant uptake compensation, curve-number retention,
// biological mixing, percolation and lateral flow coefficients), added to the copied databases.
void write_varied_slopes_and_hydrology(const fs::path& dir, unsigned seed) {
  std::mt19937 rng(seed + 2);
  std::string topo;
  for (int k = 0; k < VARIED_SLOPES; ++k) {
    // The exponent is uniform, so gentle slopes are as common as steep ones on a logarithmic
    // scale: a draw of 0 gives 0.003, 0.5 gives 0.03 and 1 gives 0.30.
    const double slope = 0.003 * std::pow(100.0, draw(rng, 0.0, 1.0));
    // For a slope of 0.04 the base length is 18 / 0.2 = 90 m and the draw makes it 45 to 108 m.
    // The gentlest slopes would come out far longer and are held at 120 m.
    const double len = std::clamp(18.0 / std::sqrt(slope) * draw(rng, 0.5, 1.2), 10.0, 120.0);
    topo += fmt("topo_v%02d  %.4f  %.2f  %.2f  %.2f  1.00\n", k + 1, slope, len, draw(rng, 15.0, 90.0),
                draw(rng, 30.0, 300.0));
  }
  append_lines(dir, "topography.hyd", topo);
  std::string hyd;
  for (int k = 0; k < VARIED_HYDROLOGY; ++k)
    hyd += fmt("hyd_v%02d  0.00  0.00  %.2f  %.2f  %.2f  0.00  0.00  %.2f  %.2f  %.2f  0.00  0.00  1.00  %.2f\n", k + 1,
               draw(rng, 0.5, 6.0), draw(rng, 0.75, 1.0), draw(rng, 0.7, 1.0), draw(rng, 0.1, 0.9),
               draw(rng, 0.1, 0.5), draw(rng, 0.3, 0.95), draw(rng, 0.05, 0.6));
  append_lines(dir, "hydrology.hyd", hyd);
}

// Every HRU starts from one soil and plant set, which names the salt, other-constituent and
// pathogen sets of the copied databases, so that the soils hold salts and constituents from the
// first day.
void write_soil_plant_start(const fs::path& dir) {
  // The two files describe the same set under one name, "synth_start", which write_hrus() gives to
  // every HRU. A new name has to go into all three places.
  Out f(dir / "soil_plant.ini");
  f << "soil_plant.ini: soil and plant starting set of the synthetic watershed\n"
    << "name           sw_frac  nutrients  pest  path        hmet  salt\n"
    << "synth_start    0.0      null       null  basic_path  null  soil_salt\n";
  f.close();
  Out c(dir / "soil_plant.ini_cs");
  c << "soil_plant.ini_cs: constituent sets of the soil and plant starting set\n"
    << "name           pest  path        salt       hmet  cs\n"
    << "synth_start    null  basic_path  soil_salt  null  cs_soil_basic\n";
  c.close();
}

void write_land_use(const fs::path& dir, const fs::path& basic, bool varied) {
  // The basic example's land uses, pasture and forest growing their plant communities, and an
  // urban one of grass on residential land.
  std::string lum = read_whole(basic / "landuse.lum");
  // Besides separating the rows added below, this makes sure that the search for the end of a line
  // finds one even for the last land use.
  if (!lum.empty() && lum.back() != '\n') lum += '\n';
  for (const auto& [use, community] : {std::pair{"past_lum", "pasture"}, std::pair{"frst_lum", "forest"}}) {
    // The land use's line: "<use> <cal_group> null ..." becomes "<use> <cal_group> <community> ...";
    // a line that names its community already is kept. Only the third field is changed: the first
    // "null" of the line may be another field (the schedule).
    const std::size_t at = lum.find(std::string("\n") + use + " ");
    if (at == std::string::npos) throw std::runtime_error(std::string("landuse.lum of the basic example has no ") + use);
    // The search begins behind position at, which is itself the line break before the land use.
    const std::size_t end = lum.find('\n', at + 1);
    std::size_t field = lum.find_first_not_of(' ', at + 1);
    // Each pass goes to the next space and then to the next character that is not one, so two
    // passes lead from the first field to the third. The loop stops early when the line has fewer
    // fields.
    for (int k = 1; k < 3 && field < end; ++k) field = lum.find_first_not_of(' ', lum.find(' ', field));
    const std::size_t field_end = lum.find(' ', field);
    // npos is the largest value of its type, so these comparisons also catch searches that found
    // nothing. A third field that ends its line is refused too, as the next space then lies on a
    // later line or nowhere.
    if (field >= end || field_end > end)
      throw std::runtime_error(std::string("landuse.lum of the basic example: unexpected line of ") + use);
    const std::string given = lum.substr(field, field_end - field);
    if (given == "null") {
      // 4 is the length of "null". The replacement shifts the text behind it, which is harmless
      // because the next land use is searched for afresh.
      lum.replace(field, 4, community);
    } else if (given != community) {
      throw std::runtime_error(std::string("landuse.lum of the basic example: ") + use + " grows " + given);
    }
  }
  // "res_medium" is the name of the row written to urban.urb below, and "urbn_lum" the name used
  // in both land-use tables.
  lum += "urbn_lum     urbn       pasture   null      pasture_g    up_down_slope  res_medium  buildup_washoff  "
         "pasture_short   null  null  null  null  null\n";
  // Only VARIED_LAND_USES refers to "agrc_lum", so the plain watershed does without the row.
  if (varied)
    lum += "agrc_lum     agrl       corn_field    corn_rot  rc_strow_g   contour  null   null    convtill_nores  "
           "null  null  null  null  null\n";
  Out f(dir / "landuse.lum");
  f << lum;
  f.close();
  Out u(dir / "urban.urb");
  u << "urban.urb: urban land of the synthetic watershed\n"
    << "name imp_frac dcimp_frac curb_den washoff_co dirt_max dirt_half tn_conc tp_conc no3_conc urban_cn\n"
    << "res_medium       0.38  0.30  0.24  0.18  225.0  0.75  550.0  223.0  7.2  98.0\n";
  u.close();
}

// Writes both HRU tables in one pass, so that row h describes the same HRU in each. The draws
// count from 0 and the set names from 1, hence the + 1 in the varied names.
void write_hrus(const fs::path& dir, const Layout& l) {
  Out d(dir / "hru-data.hru");
  Out c(dir / "hru.con");
  d << "hru-data.hru: HRUs of the synthetic watershed\n"
    << "id  name  topo  hydro  soil  lu_mgt  soil_plant_init  surf_stor  snow  field\n";
  c << "hru.con: HRUs of the synthetic watershed, summed by their routing units\n" << connection_header();
  for (std::int64_t h = 1; h <= l.n; ++h) {
    const auto at = static_cast<std::size_t>(h);
    const std::int64_t u = l.unit_of(h);
    const long long hh = static_cast<long long>(h);
    const char* field = h % 2 == 0 ? "field_small" : "field_large";
    if (l.varied) {
      d << fmt("%lld  hru%07lld  topo_v%02d  hyd_v%02d  soil_v%02d  %s  synth_start  null  null  %s\n", hh, hh,
               l.hru_topo[at] + 1, l.hru_hydro[at] + 1, l.hru_soil[at] + 1, VARIED_LAND_USES[l.hru_use[at]].lum,
               field);
    } else {
      const LandUse& use = LAND_USES[l.hru_use[at]];
      d << fmt("%lld  hru%07lld  %s  %s  silt_loam_5ly  %s  synth_start  null  null  %s\n", hh, hh, use.topo,
               use.hydro, use.lum, field);
    }
    // The row ends with 0 outflows because the HRUs reach the channels through their routing unit.
    // The HRUs of a unit share its coordinates and station and lie 4 m above its channel.
    c << fmt("%lld  hru%07lld  %lld  %.2f  %.4f  %.4f  %.1f  %lld  sta_%02d  0  0  null  0\n", hh, hh, hh,
             l.hru_area[static_cast<std::size_t>(h)], l.lat(u), l.lon(u), l.elev(u) + 4.0, hh, l.station_of(u));
  }
  d.close();
  c.close();
}

void write_routing_units(const fs::path& dir, const Layout& l) {
  Out con(dir / "rout_unit.con");
  Out def(dir / "rout_unit.def");
  Out ele(dir / "rout_unit.ele");
  Out rtu(dir / "rout_unit.rtu");
  con << "rout_unit.con: routing units of the synthetic watershed, each over its channel and aquifer\n"
      << connection_header();
  def << "rout_unit.def: routing-unit element lists of the synthetic watershed\n"
      << "id  name  elem_tot  elements\n";
  ele << "rout_unit.ele: routing-unit elements of the synthetic watershed, one per HRU\n"
      << "id  name  obj_typ  obj_typ_no  frac  dlr\n";
  rtu << "rout_unit.rtu: routing units of the synthetic watershed\n"
      << "id  name  dlr  topo  field\n";
  for (std::int64_t u = 1; u <= l.units; ++u) {
    const long long uu = static_cast<long long>(u);
    // Two outflows per unit: "tot" goes to the channel and "rhg" to the aquifer, both with the
    // unit's own number and the fraction 1.0.
    con << fmt("%lld  ru%06lld  %lld  %.2f  %.4f  %.4f  %.1f  %lld  sta_%02d  0  0  null  2  vkc  %lld  tot  1.0"
               "  aqu  %lld  rhg  1.0\n",
               uu, uu, uu, l.unit_area[static_cast<std::size_t>(u)], l.lat(u), l.lon(u), l.elev(u) + 2.0, uu,
               l.station_of(u), uu, uu);
    const long long a = static_cast<long long>(l.first_hru(u));
    const long long b = static_cast<long long>(l.last_hru(u));
    // A list of several HRUs is written as a range, the last number negative: HRUs 5 to 8 become
    // "2  5  -8", where 2 counts the entries, not the HRUs. A single HRU, as a last unit may have,
    // is written as "1  9".
    if (a == b) {
      def << fmt("%lld  ru%06lld  1  %lld\n", uu, uu, a);
    } else {
      def << fmt("%lld  ru%06lld  2  %lld  %lld\n", uu, uu, a, -b);
    }
    rtu << fmt("%lld  ru%06lld  null  null  null  null\n", uu, uu);
  }
  // Element numbers equal HRU numbers, which is what allows the ranges in rout_unit.def to be
  // given in HRU numbers.
  for (std::int64_t h = 1; h <= l.n; ++h) {
    const long long hh = static_cast<long long>(h);
    ele << fmt("%lld  hru%07lld  hru  %lld  1.0  full\n", hh, hh, hh);
  }
  con.close();
  def.close();
  ele.close();
  rtu.close();
}

// Writes the channels with what hangs on them: aquifers, reservoirs and the outlet. A reservoir is
// put between a channel and the one it joins, so the channel's row points to the reservoir and the
// reservoir's row to the next channel.
void write_channels(const fs::path& dir, const Layout& l) {
  Out con(dir / "chandeg.con");
  Out cha(dir / "channel-lte.cha");
  Out res(dir / "reservoir.con");
  Out rrec(dir / "reservoir.res");
  Out aq(dir / "aquifer.con");
  Out out(dir / "outlet.con");
  con << "chandeg.con: channels of the synthetic watershed, a binary tree draining to channel 1\n"
      << connection_header();
  cha << "channel-lte.cha: chandeg channels of the synthetic watershed\n"
      << "id   name   init  hyd   sed   nut\n";
  res << "reservoir.con: reservoirs of the synthetic watershed\n" << connection_header();
  rrec << "reservoir.res: reservoirs of the synthetic watershed\n"
       << "id   name   init  hyd   rel   sed   nut\n";
  aq << "aquifer.con: aquifers of the synthetic watershed, one under each channel\n" << connection_header();
  // The outlet shares the position of channel 1 and lies 6 m below it, the same step as between
  // two levels of the tree.
  out << "outlet.con: outlet of the synthetic watershed\n" << connection_header()
      << fmt("1  basin_outlet  1  0.0  %.4f  %.4f  234.0  1  sta_01  0  0  null  0\n", l.lat(1), l.lon(1));

  // The drainage area of each channel: its own unit and everything above it.
  std::vector<double> drained(l.unit_area);
  // Goes downwards because a channel's number is larger than that of the one it joins, so its own
  // sum is complete before it is passed on. With 5 units of 10 ha, channels 5 and 4 raise channel
  // 2 to 30, then 3 and 2 raise channel 1 to 50.
  for (std::int64_t c = l.units; c >= 2; --c)
    drained[static_cast<std::size_t>(c / 2)] += drained[static_cast<std::size_t>(c)];

  for (std::int64_t c = 1; c <= l.units; ++c) {
    const long long cc = static_cast<long long>(c);
    const std::int64_t r = l.reservoir_of[static_cast<std::size_t>(c)];
    // Below a channel: its reservoir, else the channel it joins, else the outlet.
    std::string to;
    if (r > 0) {
      to = fmt("res  %lld", static_cast<long long>(r));
    } else if (c == 1) {
      to = "out  1";
    } else {
      to = fmt("vkc  %lld", static_cast<long long>(c / 2));
    }
    con << fmt("%lld  cha%06lld  %lld  %.2f  %.4f  %.4f  %.1f  %lld  sta_%02d  0  0  null  1  %s  tot  1.0\n", cc, cc,
               cc, drained[static_cast<std::size_t>(c)], l.lat(c), l.lon(c), l.elev(c), cc, l.station_of(c),
               to.c_str());
    // The class follows the place in the tree. With 16 channels, 1 and 2 are "hs_lower", 3 to 8
    // "hs_middle" and 9 to 16 "hs_head", the last being those nothing drains into. The maximum
    // with 1 keeps channel 1 in the lower class when there are fewer than 8.
    const char* hyd = c <= std::max<std::int64_t>(1, l.units / 8) ? "hs_lower"
                      : c <= l.units / 2                           ? "hs_middle"
                                                                   : "hs_head";
    cha << fmt("%lld  cha%06lld  null  %s  null  null\n", cc, cc, hyd);
    // The aquifer has the area of its own unit, not the drained sum used for the channel, and
    // drains into the channel above it.
    aq << fmt("%lld  aqu%06lld  %lld  %.2f  %.4f  %.4f  %.1f  1  sta_%02d  0  0  null  1  vkc  %lld  tot  1.0\n",
              cc, cc, cc, l.unit_area[static_cast<std::size_t>(c)], l.lat(c), l.lon(c), l.elev(c) - 3.0,
              l.station_of(c), cc);
    if (r > 0) {
      const long long rr = static_cast<long long>(r);
      // Where the channel would have drained without the reservoir. If channel 5 has reservoir 2,
      // the channel's row says "res  2" and the reservoir's row "vkc  2", since 5 / 2 is 2.
      const std::string below = c == 1 ? std::string("out  1") : fmt("vkc  %lld", static_cast<long long>(c / 2));
      res << fmt("%lld  res%05lld  %lld  12.0  %.4f  %.4f  %.1f  %lld  sta_%02d  0  0  null  1  %s  tot  1.0\n", rr,
                 rr, rr, l.lat(c), l.lon(c), l.elev(c) - 1.0, rr, l.station_of(c), below.c_str());
      rrec << fmt("%lld  res%05lld  ini_pond  hyd_pond  pond_rel  sed_pond  nut_pond\n", rr, rr);
    }
  }
  con.close();
  cha.close();
  res.close();
  rrec.close();
  aq.close();
  out.close();
}

}  // namespace

// Finds the example from the path this source was compiled under: three steps up from the file
// lead to the folder that holds "bench", and "examples/basic" is looked for there. The source tree
// therefore has to be in place when the benchmark runs.
fs::path basic_example_folder() {
  fs::path src(__FILE__);
  // The compiler may have been given a relative path. It is then taken from the folder of the
  // running executable, not from the working folder, which a benchmark may change; /proc/self/exe
  // is specific to Linux.
  if (src.is_relative()) src = fs::read_symlink("/proc/self/exe").parent_path() / src;
  // weakly_canonical removes ".." parts and accepts a folder that does not exist, so a missing
  // example shows up only when its files are read.
  return fs::weakly_canonical(src.parent_path().parent_path().parent_path() / "examples" / "basic");
}

SyntheticWatershedCounts write_synthetic_watershed(const fs::path& folder, const SyntheticWatershedOptions& options,
                                                   const fs::path& basic) {
  // Planning comes first so that options out of range throw before anything is created on disk. A
  // failure later on leaves the folder partly written.
  const Layout l = plan(options);
  fs::create_directories(folder);
  for (const char* name : COPIED_FILES) {
    std::error_code ec;
    // Overwriting matters when a folder is used again: append_lines() adds rows to some of these
    // copies, and a fresh copy keeps the rows from piling up.
    fs::copy_file(basic / name, folder / name, fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("cannot copy " + (basic / name).string() + ": " + ec.message());
  }
  SyntheticWatershedCounts counts;
  write_file_cio(folder);
  write_object_cnt(folder, l, counts);
  write_time_sim(folder, options.year);
  write_print_prt(folder, options.outputs);
  write_weather(folder, basic, l);
  // Both branches write soils.sol. Only the varied one extends the copied slope and hydrology
  // databases, with the "_v" sets that write_hrus() names in that case.
  if (options.varied) {
    write_varied_soils(folder, options.seed);
    write_varied_slopes_and_hydrology(folder, options.seed);
  } else {
    write_soils(folder);
  }
  write_soil_plant_start(folder);
  write_land_use(folder, basic, options.varied);
  write_hrus(folder, l);
  write_cs_reactions(folder, l);
  write_routing_units(folder, l);
  write_channels(folder, l);
  return counts;
}

}  // namespace bench_support
