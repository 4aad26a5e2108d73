// Whole runs of every example with the daily channel table on, on the default channel step and on
// the sub-daily one, judged as a water-quality modeller judges a stream: from
// "channel_vk_day.txt", per channel and day,
// - the outlet's dissolved oxygen, weighted by flow over the run, lies between 70 % and 110 % of
//   the saturation at the printed water temperature (weighted the same way), and no channel-day
//   with flow holds more than 130 % of saturation;
// - no water temperature lies below 0 deg C;
// - no day with more than 1 m3 of outflow carries more than 50 mg/L of nitrate-N or 10 mg/L of
//   total phosphorus (15 mg/L in the storms of the tilled corn head basins and of the gwflow
//   example's upper channel, where the channels carry storm sediment within their banks);
// - every channel's dissolved nitrogen and phosphorus close over the run: inflow - outflow +
//   groundwater exchange (which holds what seeps through the bed, negative) - change of storage is
//   minus the bed's release of ammonium and soluble P, within the printed rounding and what the
//   floors of 1e-6 mg/L drop (1e-9 kg per m3 of inflow and form a day); organic N and
//   sediment-bound P deposit with the sediment, never more than came in, and none is made: what
//   deposits is the deposited sediment's share, the day's deposit ("dep" of
//   "channel_vkmorph_day.txt", the flood deposit, what the still water the reach kept settles and
//   what settles as the reach dries) taken on a flood day from the day's inflow first, in the share
//   of its sediment, and beyond the inflow's sediment from the stored water, in the share of the
//   stored sediment, and on the other days from the stored water first; what the stored water
//   settles lies on the reach's bed, and a day of net uptake (a negative deposit: the kept water
//   took up its washload from that bed) gives it back at the bed's N and P per tonne (within 2
//   percent over the run; the net sediment residual is no measure, as bank and bed erosion add
//   sediment that carries none);
// - the flow-weighted oxygen demand (ultimate CBOD) of every channel is at most 15 mg/L: streams
//   carry 1-5 mg/L unpolluted and up to about 10 mg/L below farm runoff (BOD5 of moderately
//   polluted rivers is 3-8 mg/L, and the ultimate demand 1.5-2 times BOD5: Chapman, Water Quality
//   Assessments, 1996); its flow-weighted chlorophyll-a is at most 0.05 mg/L, above the
//   30 ug/L mean sestonic chlorophyll-a that marks a eutrophic stream (Dodds, Jones and Welch,
//   1998; streams of farmed watersheds carry 1-50 ug/L); no day with more than 1 m3 of outflow
//   carries more than 0.5 mg/L of chlorophyll-a, the few hundred ug/L of the blooms of the most
//   eutrophic waters (a storm that washes in eroded soil brings the most): the humus of eroded
//   soil counted as oxygen demand, or the runoff's nitrogen as algae, exceeds them many times,
//   and a stream's figures three times too large fail.
// - no channel deposits on its flood plain on more days than its peak rate exceeds its bankfull
//   flow ("channel_vkmorph_day.txt": the flood plain's share is the sediment that came in and was
//   eroded less what left, on days whose peak "peakr" exceeds bankfull "velav_bf"), and those
//   days are at most a tenth of the run's;
// - a channel fed only by HRUs takes in soil water at saturation at its water temperature and
//   runoff whose oxygen demand c (mg/L) lowers its oxygen to exp(-0.1 c) of saturation: on days
//   whose inflow carries no oxygen demand its inflow oxygen "dox_in" lies within 2 % of
//   saturation, on the others between (1 - 0.1 c) of saturation (the mixture's lower bound, c the
//   inflow's demand) and saturation, within 2 %.
// - the outlet's total phosphorus, weighted by flow over the run, lies in the 0.05 to 0.5 mg/L of
//   agricultural streams, and no day with more than 1 m3 of outflow prints less than 1e-4 mg/L,
//   unless the example's README says why (a groundwater model that carries water alone, a reach
//   fed by lateral flow only, a tilled head basin whose storm sediment the channels carry within
//   their banks, a losing basin whose streams carry the storm water of little baseflow);
// - no channel-day with more than 1 m3 of outflow prints a nitrogen or phosphorus form above 0 but
//   below the 1e-6 mg/L floor of a reach's water (a store fed none otherwise decays to 1e-39);
// - the baseflow of every aquifer object enters its channel at saturation for the channel's
//   water temperature, never above ("hydout_day.txt");
// - water that carries little oxygen demand (at most 3 mg/L of CBOD and 1 mg/L of ammonia-N) holds
//   at least 60 % of saturation on all but 1 % of the channel-days with more than 1 m3 of
//   outflow: without a demand to consume it, a stream's water is held near saturation by the air
//   (rain included, which falls through it); the outlet's days below 80 % are printed.
// Saturation is the standard oxygen-solubility equation, evaluated here in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/run_support.h"
#include "input/channel_db.h"
#include "support/test_folder.h"

namespace {

// A concentration as a modeller reads it, tiny ones too ("1.2e-35").
std::string mg_per_l(double c) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g mg/L", c);
  return text;
}

double stream_saturation(double t) { return e2e::oxygen_saturation(t); }

struct StreamCase {
  const char* folder;
  // Why the nutrient bounds are not yet met by this example, or null: the days are printed but not
  // asserted.
  const char* nutrients_await = nullptr;
  // The most total phosphorus a day may carry, mg/L.
  double total_p_day_most = 10.0;
};

// The outlet's phosphorus: for an example whose README says why its outlet's flow-weighted
// total P lies outside 0.05 to 0.5 mg/L, or why days of more than 1 m3 of outflow print less than
// 1e-4 mg/L, the words of that README sentence.
struct OutletPhosphorusReason {
  const char* folder;
  const char* weighted_outside;  // null: the flow-weighted TP must lie within the range
  const char* days_below;        // null: no day may print below 1e-4 mg/L
};
const OutletPhosphorusReason kOutletPhosphorusReasons[] = {
    {"basic", nullptr, "which carries no soluble P"},
    {"soft_cal", nullptr, "which carries no soluble P"},
    {"coupled", nullptr, "KARSTEL carries water alone"},
    {"coupled_streams", nullptr, nullptr},
    {"coupled_units", nullptr, "KARSTEL carries water alone"},
};

const StreamCase kStreamCases[] = {
    // The head channel of the basic example drains the tilled corn field, whose autumn storms of
    // the measured weather wash in up to 8.5 g/L of sediment and 13 mg/L of total P, which the
    // channel carries within its banks over the days after: a storm's phosphorus in a small stream.
    {"basic", nullptr, 15.0},
    {"watershed"},
    // The soft-calibration example shares the basic example's corn field and its storm phosphorus.
    {"soft_cal", nullptr, 15.0},
    // The upper channel of the gwflow example drains steep pastures and forest whose storms wash
    // in up to 0.5 t/ha of soil a day (14 g/L of sediment in the runoff, 12 mg/L of total P), which
    // the channel carries within its banks to its outlet: a storm's phosphorus in a small stream.
    {"gwflow", nullptr, 15.0},
    // Its head channel drains the same tilled corn field as the basic example's, and carries its
    // autumn storm of the measured weather (up to 11 mg/L of total P on 8 g/L of sediment) on into
    // the middle channel.
    {"coupled", nullptr, 15.0},
    // Its head channel drains the same tilled corn field as the basic example's.
    {"coupled_streams", nullptr, 15.0},
    // The head channel drains the same tilled corn field as coupled_streams' (up to 11.6 mg/L of
    // total P in the autumn storm of 2024); in the dry summer of 2023 its trickle of some 30 m3 a
    // day evaporates from its own narrow water surface, so its nitrate stays near the 12 to 18
    // mg/L it enters with.
    {"coupled_units", nullptr, 15.0},
};

// The sums of one channel over the run.
struct StreamSums {
  double flow = 0.0, dox = 0.0, sat = 0.0, cbod = 0.0, chla = 0.0;  // m3; kg; kg at saturation
  double worst_ratio = 0.0;
  std::string worst_day;
  int nutrient_days = 0;  // days above 50 mg/L of nitrate-N or the day's bound of total P
  double chla_day_max = 0.0;  // mg/L, on days with more than 1 m3 of outflow
  std::string chla_day;
  std::string first_nutrient_day;
  double coldest = 1.0e9;
  // Nitrogen and phosphorus over the run: residual, its rounding, the bed's release allowed.
  e2e::PrintedSum n, p;
  // Organic N and sediment-bound P: inflow - outflow - change of storage, what deposited with the
  // sediment; and their inflow.
  std::map<std::string, e2e::PrintedSum> bound;
  std::map<std::string, double> bound_in;
  // What the day's deposits take of them, rebuilt from the deposited sediment (kg).
  std::map<std::string, double> bound_deposit;
  // The fines on the reach's bed that its kept water settled (t), with their N and P (kg).
  double bed_sed = 0.0;
  std::map<std::string, double> bed_bound;
  double n_bed = 0.0, p_bed = 0.0, n_in = 0.0, p_in = 0.0;
  double floors = 0.0;  // kg per form that concentrations below 1e-6 mg/L, set to 0, may drop
};

// Flood-plain days of every channel of a finished run against its days above bankfull.
void sc_check_flood_plain_days(const e2e::ProjectRun& run, const std::string& folder) {
  const e2e::DailyTable m = e2e::daily_table(run.file("channel_vkmorph_day.txt"));
  ASSERT_FALSE(m.rows.empty()) << folder;
  struct Days {
    int all = 0, above_bankfull = 0, flood_plain = 0;
  };
  std::map<std::string, Days> days;
  // Days on which a reach gives water to the aquifer's cells: the sediment that water carried
  // settles on the bed, a deposit that is not the flood plain's.
  std::set<std::string> losing;
  const e2e::DailyTable vk = e2e::daily_table(run.file("channel_vk_day.txt"));
  for (const auto& w : vk.rows)
    if (vk.at(w, "gwsw") < 0.0) losing.insert(w[vk.col("name")] + " " + w[vk.col("yr")] + " " + w[vk.col("jday")]);
  for (const auto& w : m.rows) {
    Days& d = days[w[m.col("name")]];
    ++d.all;
    if (m.at(w, "peakr") > m.at(w, "velav_bf")) ++d.above_bankfull;
    if (losing.count(w[m.col("name")] + " " + w[m.col("yr")] + " " + w[m.col("jday")]) != 0) continue;
    // The first "deg_btm" and "deg_bank" columns are the eroded tonnes.
    const double sed_in = m.at(w, "sed_in");
    const double brought = sed_in + m.at(w, "deg_btm") + m.at(w, "deg_bank");
    const double flood_plain = brought - m.at(w, "sed_out");
    // Half of the inflow's sediment on a flood day; the printed four digits leave the rest near 0.
    if (sed_in > 0.0 && flood_plain > 0.25 * sed_in && flood_plain > 2.0e-3 * brought) ++d.flood_plain;
  }
  for (const auto& [name, d] : days) {
    const std::string where = folder + " " + name;
    std::printf("%-16s %-11s flood-plain days %d, above bankfull %d of %d\n", folder.c_str(), name.c_str(),
                d.flood_plain, d.above_bankfull, d.all);
    EXPECT_LE(d.flood_plain, d.above_bankfull) << where << ": deposits on its flood plain within its banks";
    EXPECT_LE(10 * d.above_bankfull, d.all) << where << ": above bankfull on more than a tenth of the days";
  }
}

// The inflow oxygen of the channels whose every source is an HRU.
void sc_check_hru_fed_inflow_oxygen(const e2e::ProjectRun& run, const std::string& folder,
                                    const e2e::DailyTable& t) {
  std::map<std::string, std::string> channel_name;  // chandeg number -> name
  for (const auto& w : e2e::table_rows(run.file("chandeg.con"), 2))
    if (w.size() > 1) channel_name[w[0]] = w[1];
  std::map<std::string, std::set<std::string>> sources;  // channel name -> connection files feeding it
  for (const auto& e : std::filesystem::directory_iterator(run.dir())) {
    const std::string file = e.path().filename().string();
    if (e.path().extension() != ".con") continue;
    for (const auto& w : e2e::table_rows(run.file(file), 2))
      for (std::size_t k = 13; k + 1 < w.size(); k += 4)
        if ((w[k] == "vkc" || w[k] == "sdc") && channel_name.count(w[k + 1])) sources[channel_name[w[k + 1]]].insert(file);
  }
  int channels = 0;
  for (const auto& [name, from] : sources) {
    if (from != std::set<std::string>{"hru.con"}) continue;
    ++channels;
    int days = 0, outside = 0;
    std::string first;
    for (const auto& w : t.rows) {
      if (w[t.col("name")] != name) continue;
      const double q = 86400.0 * t.at(w, "flo_in");
      if (q <= 1.0) continue;
      ++days;
      const double sat = stream_saturation(t.at(w, "water_temp"));
      const double ratio = t.at(w, "dox_in") * 1000.0 / q / sat;
      const double demand = t.at(w, "cbod_in") * 1000.0 / q;
      if (ratio > 1.02 || ratio < std::max(0.0, 1.0 - 0.1 * demand) - 0.02) {
        if (outside++ == 0)
          first = w[t.col("yr")] + " day " + w[t.col("jday")] + ": " + std::to_string(100.0 * ratio) +
                  " % of saturation with an oxygen demand of " + std::to_string(demand) + " mg/L";
      }
    }
    EXPECT_GT(days, 0) << folder << " " << name;
    EXPECT_EQ(outside, 0) << folder << " " << name << ": inflow oxygen off saturation, first " << first;
  }
  std::printf("%-16s %d channels fed only by HRUs\n", folder.c_str(), channels);
}

// Every reach releases the water it holds and no day prints a trickle below a litre: no reach
// holds more than 1,000 m3 on five days in a row while it releases less than 1 m3 a day, and no
// outflow lies above 0 and below 1e-3 m3 a day. The size classes of the outflow and of the store
// are parts of their sediment: at most 1.01 times it (the printed terms' rounding), above a
// microgram.
void sc_check_stores_and_classes(const std::string& folder, const e2e::DailyTable& t) {
  std::map<std::string, int> held_still;  // channel -> days in a row holding > 1,000 m3, releasing < 1 m3
  int still_runs = 0, trickles = 0, classes_over = 0;
  std::string first_still, first_trickle, first_classes;
  const char* const classes[] = {"san", "sil", "cla", "sag", "lag", "grv"};
  for (const auto& w : t.rows) {
    const std::string name = w[t.col("name")];
    const std::string when = name + " " + w[t.col("yr")] + " day " + w[t.col("jday")];
    const double q = 86400.0 * t.at(w, "flo_out");
    if (q > 0.0 && q < 1.0e-3 && trickles++ == 0) first_trickle = when;
    int& run = held_still[name];
    run = t.at(w, "flo_stor") > 1000.0 && q < 1.0 ? run + 1 : 0;
    if (run == 5 && still_runs++ == 0) first_still = when;
    for (const std::string part : {"_out", "_stor"}) {
      double sum = 0.0;
      for (const char* c : classes) sum += t.at(w, c + part);
      const double sed = t.at(w, "sed" + part);
      if (sum > 1.01 * sed && sum > 1.0e-9 && classes_over++ == 0)
        first_classes = when + " (" + part.substr(1) + ": classes " + std::to_string(sum) + " t of " +
                        std::to_string(sed) + " t)";
    }
  }
  std::printf("%-16s stores held still 5 days %d, trickles below a litre %d, rows with classes above their "
              "sediment %d\n",
              folder.c_str(), still_runs, trickles, classes_over);
  EXPECT_EQ(still_runs, 0) << folder << ": a reach holds its water without releasing it, first " << first_still;
  EXPECT_EQ(trickles, 0) << folder << ": an outflow below 1e-3 m3 a day, first " << first_trickle;
  EXPECT_EQ(classes_over, 0) << folder << ": size classes above their sediment, first " << first_classes;
}

// Each example on the default channel step and on the sub-daily one.
class StreamChemistryRun : public ::testing::TestWithParam<std::tuple<StreamCase, bool>> {};

TEST_P(StreamChemistryRun, OxygenTemperatureAndNutrientsAreThoseOfAStream) {
  const StreamCase& ex = std::get<0>(GetParam());
  const bool subdaily = std::get<1>(GetParam());
  e2e::ProjectRun run(std::string("examples/") + ex.folder);
  e2e::print_channel_days(run);
  if (subdaily) e2e::use_subdaily_channel_step(run);
  // The hydrographs of the aquifer objects, day by day, for the oxygen of their baseflow.
  const bool aquifers = run.has_file("aquifer.con");
  if (aquifers) {
    std::string prt = run.file("print.prt");
    const std::size_t hyd_row = prt.find("\nhyd ");
    ASSERT_NE(hyd_row, std::string::npos) << ex.folder;
    const std::size_t hyd_daily = prt.find_first_of("ny", hyd_row + 4);
    ASSERT_NE(hyd_daily, std::string::npos);
    prt[hyd_daily] = 'y';
    run.write_file("print.prt", prt);
  }
  ASSERT_EQ(run.run(), 0) << run.console();

  // The outlet: the channel whose first outflow goes to an "out" object.
  std::string outlet;
  for (const auto& w : e2e::table_rows(run.file("chandeg.con"), 2))
    if (w.size() > 14 && w[13] == "out") outlet = w[1];
  ASSERT_FALSE(outlet.empty()) << ex.folder;

  const e2e::DailyTable t = e2e::daily_table(run.file("channel_vk_day.txt"));
  ASSERT_FALSE(t.rows.empty()) << ex.folder;
  sc_check_stores_and_classes(ex.folder, t);
  const db_module::CHANNEL_NUTRIENT_PARAMS defaults;
  ASSERT_FALSE(run.has_file("nutrients.cha")) << ex.folder << ": the bed's release is not at the default rates";
  const char* const n_forms[] = {"no3", "nh3", "no2"};
  const char* const p_forms[] = {"solp"};
  const char* const bound_forms[] = {"orgn", "sedp"};
  std::map<std::string, StreamSums> sums;
  std::map<std::string, const std::vector<std::string>*> first;
  std::map<std::string, const std::vector<std::string>*> last;
  // The day's deposited sediment and sediment inflow (t) of each channel, by year, day and name.
  const e2e::DailyTable morph = e2e::daily_table(run.file("channel_vkmorph_day.txt"));
  struct Deposit {
    double dep = 0.0, sed_in = 0.0;
    bool flood = false;  // the peak passed the bankfull flow
  };
  std::map<std::string, Deposit> deposited;
  const auto day_key = [](const e2e::DailyTable& d, const std::vector<std::string>& w) {
    return w[d.col("yr")] + " " + w[d.col("jday")] + " " + w[d.col("name")];
  };
  // The tonnes each channel's banks and bed lose over the run (the first "deg_btm" and "deg_bank"
  // columns): that soil brings its own N and P, which no table prints.
  std::map<std::string, double> eroded_t;
  for (const auto& w : morph.rows) {
    deposited[day_key(morph, w)] = {morph.at(w, "dep"), morph.at(w, "sed_in"), morph.at(w, "peakr") > morph.at(w, "velav_bf")};
    eroded_t[w[morph.col("name")]] += morph.at(w, "deg_btm") + morph.at(w, "deg_bank");
  }
  // N and P per tonne of what each channel's store settled onto its bed over the run: the bed's,
  // for the days its fines are given back before the printed days have put any there.
  std::map<std::string, std::map<std::string, double>> bed_run_ratio;
  {
    std::map<std::string, const std::vector<std::string>*> prev;
    std::map<std::string, double> settled_t;
    std::map<std::string, std::map<std::string, double>> settled_kg;
    for (const auto& w : t.rows) {
      const std::string name = w[t.col("name")];
      const auto p = prev.find(name);
      const std::vector<std::string>* b = p == prev.end() ? nullptr : p->second;
      prev[name] = &w;
      const auto it = deposited.find(day_key(t, w));
      if (!b || it == deposited.end()) continue;
      const auto [dep, sed_in, flood] = it->second;
      const double sed_stor = t.at(*b, "sed_stor");
      const double part = flood ? std::min(dep - sed_in, sed_stor) : std::min(dep, sed_stor);
      if (!(dep > 0.0 && sed_stor > 0.0 && part > 0.0)) continue;
      settled_t[name] += part;
      for (const char* f : bound_forms) settled_kg[name][f] += t.at(*b, std::string(f) + "_stor") * part / sed_stor;
    }
    for (const auto& [name, tons] : settled_t)
      for (const char* f : bound_forms) bed_run_ratio[name][f] = settled_kg[name][f] / tons;
  }
  for (const auto& w : t.rows) {
    const std::string name = w[t.col("name")];
    StreamSums& s = sums[name];
    const double temp = t.at(w, "water_temp");
    s.coldest = std::min(s.coldest, temp);
    if (!first.count(name)) {
      first[name] = &w;  // the closure starts from the end of the first day
      continue;
    }
    const std::vector<std::string>& before = last.count(name) ? *last[name] : *first[name];
    last[name] = &w;
    {
      const auto it = deposited.find(day_key(t, w));
      ASSERT_TRUE(it != deposited.end()) << ex.folder << " " << day_key(t, w) << ": no morphology line";
      const auto [dep, sed_in, flood] = it->second;
      const double sed_stor = t.at(before, "sed_stor");
      // What the store settles lies on the reach's bed; a day of net uptake gives back the bed's
      // fines at the bed's N and P per tonne (before the printed days have put any there, at the
      // run's N and P per tonne of what the store settled).
      double to_bed_sed = 0.0;
      for (const char* f : bound_forms) {
        const double f_in = t.at(w, std::string(f) + "_in"), f_stor = t.at(before, std::string(f) + "_stor");
        double kg = 0.0, to_bed = 0.0;
        if (dep < 0.0) {
          const double ratio = s.bed_sed > 0.0 ? s.bed_bound[f] / s.bed_sed : bed_run_ratio[name][f];
          kg = to_bed = dep * ratio;
          to_bed_sed = dep;
        } else if (flood) {  // the flood plain takes the inflow's, then the store's
          kg = sed_in > 0.0 ? f_in * std::min(dep, sed_in) / sed_in : 0.0;
          if (dep > sed_in && sed_stor > 0.0) {
            to_bed = f_stor * std::min(1.0, (dep - sed_in) / sed_stor);
            to_bed_sed = std::min(dep - sed_in, sed_stor);
          }
          kg += to_bed;
        } else {  // the still water the reach kept settles first, then the day's water lost
          kg = to_bed = sed_stor > 0.0 ? f_stor * std::min(dep, sed_stor) / sed_stor : 0.0;
          to_bed_sed = std::min(dep, sed_stor);
          if (dep > sed_stor && sed_in > 0.0) kg += f_in * std::min(1.0, (dep - sed_stor) / sed_in);
        }
        s.bound_deposit[f] += kg;
        s.bed_bound[f] = std::max(0.0, s.bed_bound[f] + to_bed);
      }
      s.bed_sed = std::max(0.0, s.bed_sed + to_bed_sed);
    }
    const double q = 86400.0 * t.at(w, "flo_out");
    if (q > 1.0) {
      const double sat = stream_saturation(temp);
      s.flow += q;
      s.dox += t.at(w, "dox_out");
      s.sat += sat * q / 1000.0;
      s.cbod += t.at(w, "cbod_out");
      s.chla += t.at(w, "chla_out");
      const double chla_day = t.at(w, "chla_out") * 1000.0 / q;
      if (chla_day > s.chla_day_max) {
        s.chla_day_max = chla_day;
        s.chla_day = w[t.col("yr")] + " day " + w[t.col("jday")];
      }
      const double ratio = t.at(w, "dox_out") * 1000.0 / q / sat;
      if (ratio > s.worst_ratio) {
        s.worst_ratio = ratio;
        s.worst_day = w[t.col("yr")] + " day " + w[t.col("jday")];
      }
      const double no3 = t.at(w, "no3_out") * 1000.0 / q;
      const double tp = (t.at(w, "sedp_out") + t.at(w, "solp_out")) * 1000.0 / q;
      if (no3 > 50.0 || tp > ex.total_p_day_most) {
        if (s.nutrient_days++ == 0)
          s.first_nutrient_day = w[t.col("yr")] + " day " + w[t.col("jday")] + ": nitrate-N " + std::to_string(no3) +
                                 " mg/L, total P " + std::to_string(tp);
      }
    }
    for (const char* f : n_forms) {
      s.n.add(t.at_printed(w, std::string(f) + "_in"));
      s.n.add(t.at_printed(w, std::string(f) + "_out"), -1.0);
      s.n_in += t.at(w, std::string(f) + "_in");
    }
    for (const char* f : p_forms) {
      s.p.add(t.at_printed(w, std::string(f) + "_in"));
      s.p.add(t.at_printed(w, std::string(f) + "_out"), -1.0);
      s.p_in += t.at(w, std::string(f) + "_in");
    }
    for (const char* f : bound_forms) {
      s.bound[f].add(t.at_printed(w, std::string(f) + "_in"));
      s.bound[f].add(t.at_printed(w, std::string(f) + "_out"), -1.0);
      s.bound_in[f] += t.at(w, std::string(f) + "_in");
    }
    for (const char* x : {"gwsw", "canl", "drng"}) {
      s.n.add(t.at_printed(w, std::string(x) + "_n"));
      s.p.add(t.at_printed(w, std::string(x) + "_p"));
    }
    s.floors += 1.0e-9 * 86400.0 * t.at(w, "flo_in");
    // The bed's release at the default rates over the water surface (10 x the printed area, m x km),
    // in the default step's water-quality step; the sub-daily step carries N and P without reactions.
    const double surface =
        subdaily ? 0.0 : 10.0 * t.at(w, "area") * std::pow(1.074, std::max(0.1, temp) - 20.0) / 1.0e6;
    s.n_bed += defaults.rs3 * surface;
    s.p_bed += defaults.rs2 * surface;
  }
  ASSERT_TRUE(sums.count(outlet)) << ex.folder << " " << outlet;

  for (auto& [name, s] : sums) {
    const std::string where = std::string(ex.folder) + " " + name;
    ASSERT_TRUE(last.count(name)) << where;
    for (const char* f : n_forms) {
      s.n.add(t.at_printed(*last[name], std::string(f) + "_stor"), -1.0);
      s.n.add(t.at_printed(*first[name], std::string(f) + "_stor"));
    }
    for (const char* f : p_forms) {
      s.p.add(t.at_printed(*last[name], std::string(f) + "_stor"), -1.0);
      s.p.add(t.at_printed(*first[name], std::string(f) + "_stor"));
    }
    // What deposits with the sediment is never more than came in, and nothing is made, in a channel
    // whose banks and bed do not erode (eroded soil brings N and P that no table prints).
    for (const char* f : bound_forms) {
      e2e::PrintedSum& b = s.bound[f];
      b.add(t.at_printed(*last[name], std::string(f) + "_stor"), -1.0);
      b.add(t.at_printed(*first[name], std::string(f) + "_stor"));
      // On the sub-daily step the routed water settles and takes up its washload within the day,
      // at ratios no table prints: the channel balance bounds those deposits day by day.
      if (subdaily || eroded_t[name] > 0.0) {
        std::printf("%s %s deposited %.4g kg, with %.4g t of eroded soil\n", where.c_str(), f, b.v, eroded_t[name]);
        continue;
      }
      EXPECT_GE(b.v, -b.tol - 1.0e-3 * s.bound_in[f]) << where << " " << f << " made";
      EXPECT_LE(b.v, s.bound_in[f] + b.tol) << where << " " << f << " deposited beyond its inflow";
      const double rebuilt = s.bound_deposit[f];
      EXPECT_NEAR(b.v, rebuilt, 0.02 * std::max(std::fabs(b.v), rebuilt) + b.tol)
          << where << " " << f << ": what deposits is not the deposited sediment's share";
    }
    const double do_mg = s.flow > 0.0 ? s.dox * 1000.0 / s.flow : 0.0;
    const double sat_mg = s.flow > 0.0 ? s.sat * 1000.0 / s.flow : 0.0;
    std::printf("%-16s %-11s%s DO %6.2f mg/L of %6.2f (%5.1f %%), worst day %5.1f %% (%s), coldest %.2f C, "
                "CBOD %.2f, chl-a %.3f mg/L (day at most %.3f); N residual %.4g of %.4g kg (bed %.4g), P %.4g of %.4g kg (bed %.4g); "
                "%d days above the nutrient bounds\n",
                ex.folder, name.c_str(), name == outlet ? "*" : " ", do_mg, sat_mg,
                sat_mg > 0.0 ? 100.0 * do_mg / sat_mg : 0.0, 100.0 * s.worst_ratio, s.worst_day.c_str(), s.coldest,
                s.flow > 0.0 ? s.cbod * 1000.0 / s.flow : 0.0, s.flow > 0.0 ? s.chla * 1000.0 / s.flow : 0.0, s.chla_day_max,
                s.n.v, s.n_in, s.n_bed, s.p.v, s.p_in, s.p_bed, s.nutrient_days);

    EXPECT_GE(s.coldest, 0.0) << where << ": water below freezing";
    if (s.flow > 0.0) {
      const double cbod = s.cbod * 1000.0 / s.flow, chla = s.chla * 1000.0 / s.flow;
      EXPECT_LE(cbod, 15.0) << where << ": oxygen demand beyond a stream's below farm runoff";
      EXPECT_LE(chla, 0.05) << where << ": chlorophyll-a beyond a eutrophic stream's";
    }
    EXPECT_LE(s.chla_day_max, 0.5) << where << ": " << s.chla_day << " carries chlorophyll-a of a bloom";
    if (name == outlet) {
      ASSERT_GT(s.flow, 0.0) << where;
      EXPECT_GE(do_mg, 0.7 * sat_mg) << where << ": outlet oxygen below 70 % of saturation";
      EXPECT_LE(do_mg, 1.1 * sat_mg) << where << ": outlet oxygen above 110 % of saturation";
    }
    EXPECT_LE(s.worst_ratio, 1.3) << where << ": " << s.worst_day << " holds more than 130 % of saturation";
    if (ex.nutrients_await) {
      std::printf("  %s: the nutrient bounds await: %s\n", where.c_str(), ex.nutrients_await);
    } else {
      EXPECT_EQ(s.nutrient_days, 0) << where << ": first " << s.first_nutrient_day;
    }
    // in + exchange - out - change of storage = -(the bed's release), a source; what the floors
    // of 1e-6 mg/L drop leaves it above that; within a thousandth of what entered for the
    // single-precision sums of a run (a loss with the evaporating water is a tenth or more).
    EXPECT_LE(s.n.v, s.n.tol + 1.0e-3 * s.n_in + 4.0 * s.floors) << where << " nitrogen lost without a record";
    EXPECT_GE(s.n.v, -s.n_bed - s.n.tol - 1.0e-3 * s.n_in) << where << " nitrogen made";
    EXPECT_LE(s.p.v, s.p.tol + 1.0e-3 * s.p_in + 2.0 * s.floors) << where << " phosphorus lost without a record";
    EXPECT_GE(s.p.v, -s.p_bed - s.p.tol - 1.0e-3 * s.p_in) << where << " phosphorus made";
  }
  // The sub-daily step puts no sediment on the flood plain and prints no peak rate.
  if (!subdaily) sc_check_flood_plain_days(run, ex.folder);
  sc_check_hru_fed_inflow_oxygen(run, ex.folder, t);

  // ---- The outlet's phosphorus between storms and over the run ----
  {
    double flow = 0.0, tp_kg = 0.0;
    int days = 0, below = 0;
    std::string first_below;
    bool first_day = true;
    for (const auto& w : t.rows) {
      if (w[t.col("name")] != outlet) continue;
      if (first_day) {  // as above, the run's sums start from the end of the first day
        first_day = false;
        continue;
      }
      const double q = 86400.0 * t.at(w, "flo_out");
      if (!(q > 1.0)) continue;
      const double tp = t.at(w, "sedp_out") + t.at(w, "solp_out");
      flow += q;
      tp_kg += tp;
      ++days;
      if (tp * 1000.0 / q < 1.0e-4 && below++ == 0)
        first_below = w[t.col("yr")] + " day " + w[t.col("jday")] + ": " + mg_per_l(tp * 1000.0 / q);
    }
    ASSERT_GT(flow, 0.0) << ex.folder;
    const double weighted = tp_kg * 1000.0 / flow;
    std::printf("%-16s outlet total P %.3f mg/L weighted by flow; %d of %d days below 1e-4 mg/L\n", ex.folder,
                weighted, below, days);
    const OutletPhosphorusReason* reason = nullptr;
    for (const auto& r : kOutletPhosphorusReasons)
      if (std::string(r.folder) == ex.folder) reason = &r;
    const std::string readme = run.has_file("README.md") ? run.file("README.md") : std::string();
    const auto explained = [&](const char* words) {
      return words != nullptr && readme.find(words) != std::string::npos;
    };
    if (reason != nullptr && reason->weighted_outside != nullptr) {
      EXPECT_TRUE(explained(reason->weighted_outside)) << ex.folder << ": README does not say \""
                                                         << reason->weighted_outside << "\"";
    } else {
      EXPECT_GE(weighted, 0.05) << ex.folder << ": outlet total P below that of an agricultural stream";
      EXPECT_LE(weighted, 0.5) << ex.folder << ": outlet total P above that of an agricultural stream";
    }
    if (reason != nullptr && reason->days_below != nullptr) {
      EXPECT_TRUE(explained(reason->days_below)) << ex.folder << ": README does not say \"" << reason->days_below
                                                   << "\"";
    } else {
      EXPECT_EQ(below, 0) << ex.folder << ": first " << first_below;
    }
  }

  // ---- No trace of a nutrient form below the floor of a reach's water ----
  {
    int traces = 0;
    std::string first_trace;
    for (const auto& w : t.rows) {
      const double q = 86400.0 * t.at(w, "flo_out");
      if (!(q > 1.0)) continue;
      for (const char* f : {"no3", "nh3", "no2", "solp", "sedp"}) {
        const double c = t.at(w, std::string(f) + "_out") * 1000.0 / q;
        if (c > 0.0 && c < 0.99e-6 && traces++ == 0)
          first_trace = w[t.col("name")] + " " + w[t.col("yr")] + " day " + w[t.col("jday")] + " " + f + " " + mg_per_l(c);
      }
    }
    EXPECT_EQ(traces, 0) << ex.folder << ": first " << first_trace;
  }

  // ---- Water without oxygen demand near saturation ----
  {
    int days = 0, low = 0, outlet_days = 0, outlet_below_80 = 0;
    std::string first_low;
    for (const auto& w : t.rows) {
      const double q = 86400.0 * t.at(w, "flo_out");
      if (!(q > 1.0)) continue;
      ++days;
      const double ratio = t.at(w, "dox_out") * 1000.0 / q / stream_saturation(t.at(w, "water_temp"));
      if (w[t.col("name")] == outlet) {
        ++outlet_days;
        if (ratio < 0.8) ++outlet_below_80;
      }
      const double cbod = t.at(w, "cbod_out") * 1000.0 / q, nh3 = t.at(w, "nh3_out") * 1000.0 / q;
      if (cbod <= 3.0 && nh3 <= 1.0 && ratio < 0.6 && low++ == 0)
        first_low = w[t.col("name")] + " " + w[t.col("yr")] + " day " + w[t.col("jday")] + ": " +
                    std::to_string(100.0 * ratio) + " % of saturation";
    }
    std::printf("%-16s %d of %d channel-days without oxygen demand below 60 %% of saturation; outlet %d of %d days "
                "below 80 %%\n",
                ex.folder, low, days, outlet_below_80, outlet_days);
    EXPECT_LE(100 * low, days) << ex.folder << ": water without oxygen demand far below saturation, first "
                               << first_low;
  }

  // ---- The oxygen of the aquifers' baseflow: at saturation for the water it enters ----
  if (aquifers) {
    std::map<std::string, std::string> channel_name;  // chandeg.con's number -> name
    for (const auto& w : e2e::table_rows(run.file("chandeg.con"), 2))
      if (w.size() > 1) channel_name[w[0]] = w[1];
    std::map<std::string, double> water_temp;  // "name yr jday" -> deg C
    for (const auto& w : t.rows)
      water_temp[w[t.col("name")] + " " + w[t.col("yr")] + " " + w[t.col("jday")]] = t.at(w, "water_temp");
    const e2e::DailyTable h = e2e::daily_table(run.file("hydout_day.txt"));
    int days = 0;
    double lowest = 1.0e9, highest = 0.0;
    for (const auto& w : h.rows) {
      if (w[h.col("type")] != "aqu" || w[h.col("objtyp")] != "vkc") continue;
      const double q = h.at(w, "flo");
      if (!(q > 1.0)) continue;
      const auto name = channel_name.find(w[h.col("typ_no")]);
      ASSERT_NE(name, channel_name.end()) << ex.folder << ": channel " << w[h.col("typ_no")];
      const auto temp = water_temp.find(name->second + " " + w[h.col("yr")] + " " + w[h.col("jday")]);
      ASSERT_NE(temp, water_temp.end()) << ex.folder << " " << name->second;
      const double ratio = h.at(w, "dox") * 1000.0 / q / stream_saturation(temp->second);
      lowest = std::min(lowest, ratio);
      highest = std::max(highest, ratio);
      ++days;
    }
    ASSERT_GT(days, 0) << ex.folder << ": no aquifer gave baseflow to a channel";
    std::printf("%-16s aquifer baseflow oxygen %.4f to %.4f of saturation for the channel's water\n", ex.folder,
                lowest, highest);
    // At saturation within the rounding of the printed water temperature and of single precision.
    EXPECT_GE(lowest, 0.998) << ex.folder;
    EXPECT_LE(highest, 1.002) << ex.folder << ": baseflow above saturation for the water it enters";
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, StreamChemistryRun, ::testing::Combine(::testing::ValuesIn(kStreamCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<StreamCase, bool>>& i) {
                           return std::string(std::get<0>(i.param).folder) + (std::get<1>(i.param) ? "_subdaily" : "");
                         });

}  // namespace
