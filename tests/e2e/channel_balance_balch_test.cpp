// Whole runs of the watershed and basic examples, checked channel by channel and day by day: what
// entered a channel equals what left it, what its named processes took or gave, and the change
// of what it holds, for water, sediment and its size classes, nitrogen, phosphorus, pesticides
// and salt ions. The terms come from the channels' own daily tables ("channel_vk",
// "channel_vkmorph", "channel_pest", "channel_salt") and, for the overbank link, the hydrograph
// table; the stores are the ones the tables print at the end of each day.
//
// Tolerances: every printed value carries the rounding of its last printed digit (four
// significant digits in the channel tables, seven in the salt table). A day closes when its
// residual stays within the sum of those half-units over its terms (flows printed in m3/s count
// 86400 times), plus two parts in a million of the largest term for the model's single-precision
// arithmetic. Over the run the residuals must not drift: a rounding is spread evenly over its
// half-units, so the net residual of the run stays within three standard deviations of a sum of
// such roundings (measured: within one), which a leak far smaller than a day's rounding breaks.
//
// The channel conserves what it carries: the in-stream water-quality step flushes the reach
// within the day, so the outflow leaves at the inflow's concentrations while the stored water
// keeps its own mass; organic N and sediment-bound P deposit with the sediment (bounded below,
// no table prints them); its one source is the bed's release of ammonium and soluble phosphorus,
// rate x 1.074^(T - 20) x water surface (m x km) / 1e6 kg a day at the default rates of a run
// without "nutrients.cha", with T = 0.75 x the station's mean air temperature + 5 (the HRU or
// basin plant table prints that temperature, three decimals) and the water surface ten times the
// printed area (ha). Nitrogen and phosphorus are therefore checked on the examples as shipped.
// The groundwater exchanges of a channel ("gwsw", "canl", "drng" and their nitrogen and phosphorus:
// gwflow cells, the KARSTEL linkage's rivers, canals and drains) enter or leave its store and are
// terms of its balance on both steps. On the sub-daily routing the store the tables print is the
// reach's whole store, its flood plain's water with the banks'.
// Left out, as the model does it:
// - Evaporation takes water only. On both steps the seeping water takes its share of the
//   dissolved nitrogen and soluble phosphorus, booked as the channel's groundwater exchange
//   ("gwsw_n", "gwsw_p", negative).
// - The size classes of the sediment are parts of the sediment total, not all of it: the land
//   delivers sediment from surface runoff without classes, and the channel's erosion adds to the
//   total only. Each class is carried through the channel on its own and is checked on its own;
//   the water a reach keeps and its lost water settle each class in its share, which no table
//   prints: a day's class residual is that deposit, never more than the reach held and received.
//   The washload the water takes up from its bed is clay: the clay residual may be negative by at
//   most the 10 mg/L washload of the water the reach kept and of the day's outflow; the other
//   classes' residuals are never negative.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <map>
#include <ostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "e2e/run_support.h"
#include "input/channel_db.h"
#include "objects/hydrograph.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"
#include "water_bodies/vk_channel_module.h"

namespace {

// A printed number and the half-unit of its last printed digit.
struct CbValue {
  double v = 0.0, half = 0.0;
};

CbValue cb_value(const std::string& s) {
  CbValue r;
  r.v = std::strtod(s.c_str(), nullptr);
  const std::size_t dot = s.find('.');
  if (dot == std::string::npos) return r;
  const std::size_t e = s.find_first_of("Ee", dot);
  const std::size_t digits = (e == std::string::npos ? s.size() : e) - dot - 1;
  const int exponent = e == std::string::npos ? 0 : std::atoi(s.c_str() + e + 1);
  r.half = 0.5 * std::pow(10.0, exponent - static_cast<int>(digits));
  return r;
}

// One day's balance: the terms with their signs (in positive) and the rounding they carry.
struct CbBalance {
  double sum = 0.0, rounding = 0.0, largest = 0.0;
  void add(double sign, const CbValue& x, double scale = 1.0) {
    sum += sign * scale * x.v;
    rounding += std::fabs(scale) * x.half;
    largest = std::max(largest, std::fabs(scale * x.v));
  }
  double tolerance() const { return rounding + 2.0e-6 * largest; }
};

// The worst day of one quantity over a run: its residual as a share of its tolerance.
struct CbWorst {
  double ratio = 0.0, residual = 0.0, moved = 0.0, net = 0.0, spread = 0.0;
  int days = 0;
  std::string where;
  void take(const CbBalance& b, double moved_today, const std::string& at) {
    ++days;
    moved += moved_today;
    net += b.sum;
    spread += b.tolerance() * b.tolerance() / 3.0;
    const double r = std::fabs(b.sum) / b.tolerance();
    if (r > ratio) {
      ratio = r;
      residual = b.sum;
      where = at;
    }
  }
};

// Organic N or sediment-bound P that a channel deposited over a run (kg), the spread of its days'
// roundings, and the soil (t) its banks and bed lost on the days of the sub-daily routing.
struct CbDeposit {
  // given_t: the sediment the bed gave on the days its water took up more than settled (t)
  double kg = 0.0, spread = 0.0, eroded_t = 0.0, given_t = 0.0;
};

std::string cb_at(const std::vector<std::string>& w, std::size_t name_col) {
  return w[name_col] + " " + w[3] + " day " + w[0];
}

// Checks that every quantity closed on every day within its tolerance and did not drift, and
// prints the worst day.
void cb_expect_closed(const std::map<std::string, CbWorst>& worst, const std::string& run) {
  for (const auto& [q, w] : worst) {
    std::printf("%s %-18s %5d channel days, moved %12.4g, net residual %11.4g (%.2f sd), worst day %.3f of its tolerance (%s, %.4g)\n",
                run.c_str(), q.c_str(), w.days, w.moved, w.net, w.spread > 0.0 ? w.net / std::sqrt(w.spread) : 0.0, w.ratio, w.where.c_str(), w.residual);
    EXPECT_GT(w.days, 0) << run << " " << q;
    EXPECT_LE(w.ratio, 1.0) << run << " " << q << " on " << w.where << ": residual " << w.residual;
    // No drift: the run's net residual is what independent roundings give.
    EXPECT_LE(std::fabs(w.net), 3.0 * std::sqrt(w.spread) + 1.0e-12) << run << " " << q;
  }
}

// A day of a channel in the "channel_vk" and "channel_vkmorph" tables.
struct CbDay {
  const std::vector<std::string>* vk = nullptr;
  const std::vector<std::string>* morph = nullptr;
};

// The hydrograph of a channel's "sur" outflow link of each day (year, day), from "hydout_day".
std::map<std::pair<std::string, std::string>, std::vector<std::string>> cb_overbank(const std::string& text,
                                                                                   const std::string& channel) {
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> sur;
  for (const auto& w : e2e::daily_table(text).rows)
    if (w.size() > 11 && w[4] == channel && w[8] == "sur") sur[{w[3], w[0]}] = w;
  return sur;
}

// The tables of a finished run.
auto cb_files(const e2e::ProjectRun& run) {
  return [&run](const std::string& name) { return run.file(name); };
}

struct CbChannelCheck {
  bool water = true, sediment = true, classes = true;
  // Nitrogen and phosphorus: not checked, or closed with the groundwater exchange (what seeps
  // with the bed losses among it) on the default daily step, with the bed's release of its
  // water-quality step, or on the sub-daily routing, which runs no water quality.
  enum { none, default_step, subdaily_routing } nutrients = none;
  std::string overbank_channel;  // a channel whose "sur" outflow goes to its own link
  // The groundwater's exchanges of a day ("gwsw", "canl", "drng") enter the channel's store before
  // its day begins: the KARSTEL linkage runs as an object of its own ahead of the channels, while
  // gwflow's exchanges enter within the channel's day, after its store settled.
  bool exchange_before_day = false;
  // Water temperature (deg C) of a channel on a day (channel, year, day of the year), for the
  // bed's release of the default step; without it the channel's printed "water_temp".
  std::function<double(const std::string&, const std::string&, const std::string&)> water_temp;
};

// The bed's release of a day at the default rates, kg: ammonium N and soluble P over a water
// surface of `area_ha` ha (chw x chl = 10 x area, m x km) at water temperature t.
struct CbBedRelease {
  double n = 0.0, p = 0.0;
  double relative_rounding = 0.0;  // of the printed area and temperature
};

CbBedRelease cb_bed_release(double area_ha, double t) {
  const db_module::CHANNEL_NUTRIENT_PARAMS defaults;
  const double surface = 10.0 * area_ha * std::pow(1.074, t - 20.0) / 1.0e6;
  return {defaults.rs3 * surface, defaults.rs2 * surface};
}

// Water temperature of every channel of a run, from the mean air temperature of its weather
// station as "hru_pw_day" prints it for the first HRU on that station (the HRUs and channels of the
// examples share their stations).
std::function<double(const std::string&, const std::string&, const std::string&)> cb_water_temp(
    const e2e::ProjectRun& run) {
  std::map<std::string, std::string> station_of_channel, hru_of_station;
  int n = 0;
  for (const auto& l : test_support::lines_of(run.file("chandeg.con"))) {
    std::istringstream f(l);
    std::vector<std::string> w;
    for (std::string x; f >> x;) w.push_back(x);
    if (++n > 2 && w.size() > 8) station_of_channel[w[1]] = w[8];
  }
  n = 0;
  for (const auto& l : test_support::lines_of(run.file("hru.con"))) {
    std::istringstream f(l);
    std::vector<std::string> w;
    for (std::string x; f >> x;) w.push_back(x);
    if (++n > 2 && w.size() > 8 && !hru_of_station.count(w[8])) hru_of_station[w[8]] = w[1];
  }
  auto tave = std::make_shared<std::map<std::string, double>>();
  const e2e::DailyTable pw = e2e::daily_table(run.file("hru_pw_day.txt"));
  for (const auto& w : pw.rows) (*tave)[w[6] + " " + w[3] + " " + w[0]] = pw.at(w, "tmpav");
  return [=](const std::string& channel, const std::string& yr, const std::string& jday) {
    const auto s = station_of_channel.find(channel);
    const auto h = s == station_of_channel.end() ? hru_of_station.end() : hru_of_station.find(s->second);
    const auto t = h == hru_of_station.end() ? tave->end() : tave->find(h->second + " " + yr + " " + jday);
    EXPECT_NE(t, tave->end()) << channel << " " << yr << " day " << jday;
    const double w = t == tave->end() ? 20.0 : 0.75 * t->second + 5.0;
    return w <= 0.0 ? 0.1 : w;
  };
}

// The day-by-day balances of every channel of a finished run.
// `file` reads a table of the run's folder. The residual and tolerance of each channel's last
// day go to *last (when given), by "channel quantity".
template <class File>
std::map<std::string, CbWorst> cb_channel_days(const File& file, const CbChannelCheck& check,
                                               std::map<std::string, std::pair<double, double>>* last = nullptr) {
  const e2e::DailyTable vk = e2e::daily_table(file("channel_vk_day.txt"));
  const e2e::DailyTable morph = e2e::daily_table(file("channel_vkmorph_day.txt"));
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> sur;
  if (!check.overbank_channel.empty()) sur = cb_overbank(file("hydout_day.txt"), check.overbank_channel);
  std::map<std::string, CbWorst> worst;
  // Organic N and sediment-bound P deposited over the run, by channel and form.
  std::map<std::string, std::map<std::string, CbDeposit>> deposited;
  // A day's balance of one quantity of one channel.
  auto take = [&](const std::string& quantity, const CbBalance& bal, double moved, const std::string& channel,
                  const std::string& where) {
    worst[quantity].take(bal, moved, where);
    if (last) (*last)[channel + " " + quantity] = {bal.sum, bal.tolerance()};
  };
  std::map<std::string, const std::vector<std::string>*> morph_of;
  for (const auto& w : morph.rows) morph_of[w[3] + "/" + w[0] + "/" + w[6]] = &w;

  auto at = [](const e2e::DailyTable& t, const std::vector<std::string>& w, const std::string& h) {
    return cb_value(w[t.col(h)]);
  };
  const char* classes[] = {"san", "sil", "cla", "sag", "lag", "grv"};
  const char* n_forms[] = {"orgn", "no3", "nh3", "no2"};
  const char* p_forms[] = {"sedp", "solp"};
  // The most organic N and sediment-bound P per tonne (kg/t) that each channel's stored or
  // outflowing sediment held over the run: what its bed can give back with each tonne (what the
  // water settled, or the bed's own soil, which the water that takes it up carries on).
  std::map<std::string, std::map<std::string, double>> bed_per_t;
  for (const auto& w : vk.rows) {
    for (const char* part : {"_stor", "_out"}) {
      const double sed = vk.at(w, std::string("sed") + part);
      if (!(sed > 1.0e-4)) continue;  // a tonne's ratio, not the rounding of a trace
      for (const char* f : {"orgn", "sedp"}) {
        double& r = bed_per_t[w[6]][f];
        r = std::max(r, vk.at(w, std::string(f) + part) / sed);
      }
    }
  }
  std::map<std::string, const std::vector<std::string>*> previous;
  for (const auto& w : vk.rows) {
    const auto found = previous.find(w[6]);
    const std::vector<std::string>* before = found == previous.end() ? nullptr : found->second;
    previous[w[6]] = &w;
    if (!before) continue;
    const auto& b = *before;
    const std::string where = cb_at(w, 6);
    const auto m = morph_of.find(w[3] + "/" + w[0] + "/" + w[6]);
    EXPECT_NE(m, morph_of.end()) << where;
    if (m == morph_of.end()) continue;
    const auto& mw = *m->second;
    const auto s = sur.find({w[3], w[0]});
    const std::vector<std::string>* over = s == sur.end() ? nullptr : &s->second;

    const CbValue flo_in = at(vk, w, "flo_in"), precip = at(vk, w, "precip"), evap = at(vk, w, "evap"),
                  seep = at(vk, w, "seep"), flo_out = at(vk, w, "flo_out");
    if (check.water) {
      // Inflow, rain on the water and the groundwater exchange = outflow + evaporation + seepage
      // + overbank outflow + change of the stored water.
      CbBalance bal;
      bal.add(+1, flo_in, 86400.0);
      bal.add(+1, precip);
      for (const char* x : {"gwsw", "canl", "drng"}) bal.add(+1, at(vk, w, x));
      bal.add(-1, flo_out, 86400.0);
      bal.add(-1, evap);
      bal.add(-1, seep);
      bal.add(-1, at(vk, w, "flo_stor"));
      bal.add(+1, at(vk, b, "flo_stor"));
      if (over && w[6] == check.overbank_channel) bal.add(-1, cb_value((*over)[10]));
      take("water m3", bal, 86400.0 * flo_in.v + precip.v, w[6], where);
    }
    if (check.sediment) {
      // Sediment in + bank and bed erosion = sediment out + deposition + overbank sediment +
      // change of the stored sediment.
      CbBalance bal;
      bal.add(+1, at(vk, w, "sed_in"));
      bal.add(+1, at(morph, mw, "deg_btm"));
      bal.add(+1, at(morph, mw, "deg_bank"));
      bal.add(-1, at(morph, mw, "dep"));
      bal.add(-1, at(vk, w, "sed_out"));
      bal.add(-1, at(vk, w, "sed_stor"));
      bal.add(+1, at(vk, b, "sed_stor"));
      if (over && w[6] == check.overbank_channel) bal.add(-1, cb_value((*over)[11]));
      take("sediment t", bal, at(vk, w, "sed_in").v + at(morph, mw, "deg_btm").v + at(morph, mw, "deg_bank").v, w[6],
           where);
    }
    if (check.classes) {
      for (const char* c : classes) {
        const std::string k = c;
        CbBalance bal;
        bal.add(+1, at(vk, w, k + "_in"));
        bal.add(-1, at(vk, w, k + "_out"));
        bal.add(-1, at(vk, w, k + "_stor"));
        bal.add(+1, at(vk, b, k + "_stor"));
        // What settled from the kept water: within what was there, and then booked.
        const double there = at(vk, b, k + "_stor").v + at(vk, w, k + "_in").v;
        if (bal.sum > 0.0 && bal.sum <= there + bal.tolerance()) bal.sum = 0.0;
        // What the water took up from its bed, as clay: at most 10 mg/L of the kept water and of
        // the day's outflow.
        if (k == "cla" && bal.sum < 0.0) {
          const double washload =
              1.0e-5 * (at(vk, b, "flo_stor").v + at(vk, w, "flo_stor").v + 86400.0 * at(vk, w, "flo_out").v);
          if (-bal.sum <= washload + bal.tolerance()) bal.sum = 0.0;
        }
        take("size class " + k + " t", bal, at(vk, w, k + "_in").v, w[6], where);
      }
    }
    if (check.nutrients != CbChannelCheck::none) {
      const bool daily = check.nutrients == CbChannelCheck::default_step;
      const double e = 86400.0 * flo_in.v;
      // The bed's release joins the day's outflow on days the default step's water-quality step
      // runs: more than 0.01 m3 of inflow (below it the inflow carries no concentrations); what of
      // it seeps is in the exchange.
      CbBedRelease bed;
      if (daily && e > 0.01) {
        const CbValue area = at(vk, w, "area"), printed_t = at(vk, w, "water_temp");
        const double t = check.water_temp ? check.water_temp(w[6], w[3], w[0]) : printed_t.v;
        const double t_half = check.water_temp ? 0.75 * 5.0e-4 : printed_t.half;
        bed = cb_bed_release(area.v, t);
        bed.relative_rounding = area.half / area.v + t_half * std::log(1.074);
      }
      // Organic N and sediment-bound P deposit with the sediment, which no table prints: the
      // dissolved forms close, and of the bound forms what the day does not account for is a
      // deposit, never more than the reach held and received. It is negative only where the water
      // took up from its bed what it lacked of its washload (10 mg/L), with the organic N and P of
      // the bed's fines or, where they are spent, of the bed's own soil: at most the washload of the
      // water the day began with and of the day's outflow, which passes the reach (the kept water
      // may settle its excess onto the bed and the outflow take its washload up on the same day), at
      // the most per tonne the stored or outflowing sediment held over the run; over the run it is
      // positive, and on days of bank or bed erosion, whose soil brings its own P and organic N
      // (which no table prints either), it is not bounded. The water the day begins with holds,
      // where the groundwater exchanges before the channel's day, the day's gains too: clear water
      // whose washload the bed gives as well.
      const CbValue kept = at(vk, b, "flo_stor");
      double kept_m3 = kept.v + kept.half + 86400.0 * (flo_out.v + flo_out.half);
      if (check.exchange_before_day) {
        for (const char* x : {"gwsw", "canl", "drng"}) {
          const CbValue g = at(vk, w, x);
          kept_m3 += std::max(0.0, g.v + g.half);
        }
        // The water the day keeps for the aquifer's next day passed over the bed with the outflow
        // and took up its washload with it.
        kept_m3 += at(vk, w, "flo_stor").v + at(vk, w, "flo_stor").half;
      }
      const double shortfall = 1.0e-5 * kept_m3;
      const std::vector<std::pair<std::string, std::vector<const char*>>> elements = {
          {"nitrogen kg", {n_forms + 1, n_forms + 4}}, {"phosphorus kg", {p_forms + 1, p_forms + 2}}};
      // The water's own print floor: no nutrient form below 1e-6 mg/L (1e-9 kg a m3).
      const double floor_kg = 1.0e-9 * (e + at(vk, w, "flo_stor").v + at(vk, b, "flo_stor").v + 86400.0 * flo_out.v);
      for (const char* f : {"orgn", "sedp"}) {
        const std::string k = f;
        CbBalance dep;
        const CbValue x = at(vk, w, k + "_in"), held = at(vk, b, k + "_stor");
        dep.add(+1, x);
        dep.add(+1, held);
        dep.add(-1, at(vk, w, k + "_out"));
        dep.add(-1, at(vk, w, k + "_stor"));
        dep.rounding += floor_kg;
        const bool eroded = at(morph, mw, "deg_bank").v + at(morph, mw, "deg_btm").v > 0.0;
        if (!eroded) {
          const double given = shortfall * bed_per_t[w[6]][k];
          EXPECT_GE(dep.sum, -dep.tolerance() - given) << where << " " << k << " made beyond the bed's washload";
        }
        EXPECT_LE(dep.sum, x.v + held.v + dep.tolerance()) << where << " " << k << " deposited beyond what was there";
        CbDeposit& run_dep = deposited[w[6]][k];
        run_dep.kg += dep.sum;
        run_dep.spread += dep.tolerance() * dep.tolerance() / 3.0;
        if (eroded) run_dep.eroded_t += at(morph, mw, "deg_bank").v + at(morph, mw, "deg_btm").v;
        run_dep.given_t += std::max(0.0, -at(morph, mw, "dep").v);
      }
      for (const auto& [label, forms] : elements) {
        CbBalance bal;
        const bool n = label == "nitrogen kg";
        const double released = n ? bed.n : bed.p;
        // The printed area (four digits) and temperature carry their rounding.
        bal.sum += released;
        bal.rounding += released * bed.relative_rounding;
        for (const char* x : {"gwsw", "canl", "drng"}) bal.add(+1, at(vk, w, std::string(x) + (n ? "_n" : "_p")));
        bal.rounding += floor_kg;
        double in = released;
        for (const char* f : forms) {
          const std::string k = f;
          const CbValue x = at(vk, w, k + "_in");
          in += x.v;
          bal.add(+1, x);
          bal.add(-1, at(vk, w, k + "_out"));
          bal.add(-1, at(vk, w, k + "_stor"));
          bal.add(+1, at(vk, b, k + "_stor"));
        }
        take(label, bal, in, w[6], where);
      }
    }
  }
  // The bed gives back with the sediment its water takes up at most the most organic N and P per
  // tonne its sediment held: over the run a channel deposits, or gives no more than that with the
  // sediment of its days of net take-up. The soil its banks and bed lose brings the land's
  // organic N and P, which no table prints: a channel with such days is not bounded by its
  // deposits (its total is shown).
  std::map<std::string, double> total;
  for (const auto& [channel, forms] : deposited) {
    for (const auto& [k, d] : forms) {
      total[k] += d.kg;
      if (d.eroded_t > 0.0) {
        std::printf("%s %s deposited with the sediment: %.4g kg, with %.4g t of eroded soil\n", channel.c_str(),
                    k.c_str(), d.kg, d.eroded_t);
        continue;
      }
      EXPECT_GE(d.kg, -d.given_t * bed_per_t[channel][k] - 3.0 * std::sqrt(d.spread))
          << channel << " " << k << ": the bed gave back more than the water left on it and its soil holds";
    }
  }
  for (const auto& [k, v] : total) std::printf("%s deposited with the sediment: %.4g kg\n", k.c_str(), v);
  return worst;
}

// Whether "codes.bsn" couples the watershed to the KARSTEL aquifer (its 26th value).
bool cb_karstel_coupled(const std::string& text) {
  const auto codes = test_support::lines_of(text);
  if (codes.size() < 3) return false;
  std::istringstream f(codes[2]);
  std::vector<std::string> w;
  for (std::string s; f >> s;) w.push_back(s);
  return w.size() >= 26 && w[25] == "1";
}

// Turns on the daily HRU plant table of a copy, which prints each station's mean air temperature;
// turning a table on changes no other output.
void cb_print_hru_pw_daily(e2e::ProjectRun& run) {
  run.replace("print.prt", "hru_pw                n        n        y       y",
              "hru_pw                y        n        y       y");
}

// The watershed's five channels, every day of the four printed years: water, sediment, each
// size class, nitrogen and phosphorus close. The sediment is the hydraulics' own: what came in plus what the banks and
// the bed lost, less what the flood plain kept, leaves or stays in the reach.
TEST(ChannelBalanceRun, WatershedChannelsCloseEveryDay) {
  e2e::ProjectRun run("examples/watershed");
  cb_print_hru_pw_daily(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  CbChannelCheck check;
  check.nutrients = CbChannelCheck::default_step;
  check.water_temp = cb_water_temp(run);
  const auto worst = cb_channel_days(cb_files(run), check);
  cb_expect_closed(worst, "watershed");
  EXPECT_EQ(worst.at("water m3").days, 5 * (4 * 365 + 1 - 1));
  EXPECT_GT(worst.at("sediment t").moved, 900.0);
  // Some 470 t of silt reach the channels and pass from reach to reach; the reaches' still water
  // keeps part of it on their beds.
  EXPECT_GT(worst.at("size class sil t").moved, 400.0);
  EXPECT_GT(worst.at("nitrogen kg").moved, 1.0e4);
  EXPECT_GT(worst.at("phosphorus kg").moved, 100.0);
}

// The basic example's three channels, printed daily in a copy: the same balances, nitrogen and
// phosphorus among them.
TEST(ChannelBalanceRun, BasicChannelsCloseEveryDay) {
  e2e::ProjectRun run("examples/basic");
  run.replace("print.prt", "channel_vk            n        y        y       y",
              "channel_vk            y        y        y       y");
  cb_print_hru_pw_daily(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  CbChannelCheck check;
  check.nutrients = CbChannelCheck::default_step;
  check.water_temp = cb_water_temp(run);
  const auto worst = cb_channel_days(cb_files(run), check);
  cb_expect_closed(worst, "basic");
  EXPECT_EQ(worst.at("water m3").days, 3 * (365 + 366 - 1));
  EXPECT_GT(worst.at("water m3").moved, 5.0e5);
  EXPECT_GT(worst.at("nitrogen kg").moved, 1.0e3);
  EXPECT_GT(worst.at("phosphorus kg").moved, 10.0);
}

// The basic example's channels routed sub-daily through their reaches and flood plains (the
// alternative daily step), printed daily: water, sediment, each size class, and the dissolved
// nitrogen and phosphorus, which this step carries without reactions, close every day, the head
// channel's flood days among them, since the tables print the flood plain's water with the
// reach's store; the organic N and sediment-bound P that settle with the sediment of the water
// lost are deposits.
TEST(ChannelBalanceRun, SubdailyRoutedChannelsCloseEveryDay) {
  e2e::ProjectRun run("examples/basic");
  run.replace("print.prt", "channel_vk            n        y        y       y",
              "channel_vk            y        y        y       y");
  run.write_file("codes.bsn", e2e::subdaily_channel_codes(run.file("codes.bsn")));
  ASSERT_EQ(run.run(), 0) << run.console();
  CbChannelCheck check;
  check.nutrients = CbChannelCheck::subdaily_routing;
  const auto worst = cb_channel_days(cb_files(run), check);
  cb_expect_closed(worst, "sub-daily");
  EXPECT_EQ(worst.at("water m3").days, 3 * (365 + 366 - 1));
  EXPECT_GT(worst.at("water m3").moved, 5.0e5);
  EXPECT_GT(worst.at("nitrogen kg").moved, 2.0e3);
  // The sediment comes from the crop field and the grass-covered pastures (the paddy keeps its
  // own in its pond): some 3000 t over the three reaches and two years, far above the days'
  // rounding of 0.01 t.
  EXPECT_GT(worst.at("sediment t").moved, 5.0);
}

// The line of a "channel_vk" table of the channel numbered `unit` on the table's last day.
std::vector<std::string> cb_last_line(const std::string& table, int unit) {
  std::vector<std::string> last;
  for (const auto& w : e2e::daily_table(table).rows)
    if (w.size() > 6 && w[4] == std::to_string(unit)) last = w;
  return last;
}

// The watershed's channels routed sub-daily: in June 2020 the east channel's reach fills above
// bankfull for a day and its flood plain holds the water above that volume. Runs of the model in
// this process stopped at the end of the days before, of and after the flood show that the
// channel tables print that water with the reach's store (banks and flood plain), and so the
// printed terms close on those days too: water, sediment, dissolved nitrogen and phosphorus.
struct CbFloodDay {
  std::map<std::string, std::pair<double, double>> residual;  // "channel quantity": residual, tolerance
  hydrograph_module::HYDROGRAPH banks, plain;                    // the channel's stores at the end
  std::vector<std::string> line;                                 // its table line of the last day
};

// A copy of `folder` routed sub-daily and run in this process to day `jday` of `end_year`; the
// residuals of its channel days and the stores and last table line of channel `ic` at the end.
CbFloodDay cb_subdaily_to(const std::string& folder, const std::string& first_year, int jday,
                          const std::string& end_year, int ic) {
  CbFloodDay d;
  test_support::TestFolder dir(folder);
  dir.put("codes.bsn", e2e::subdaily_channel_codes(dir.get("codes.bsn")));
  // The channels' daily tables (the watershed prints them already).
  dir.replace_first("print.prt", "channel_vk            n        y        y       y",
                    "channel_vk            y        y        y       y");
  dir.put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 " + first_year + " " +
                          std::to_string(jday) + " " + end_year + " 1\n");
  dir.enter();
  reset_all_modules();
  std::string console;
  EXPECT_EQ(test_support::run_plov_here(&console), 0) << console;
  d.banks = vk_channel_module::ch_stor(ic);
  d.plain = vk_channel_module::fp_stor(ic);
  CbChannelCheck check;
  check.nutrients = CbChannelCheck::subdaily_routing;
  cb_channel_days([&dir](const std::string& name) { return dir.get(name); }, check, &d.residual);
  d.line = cb_last_line(dir.get("channel_vk_day.txt"), ic);
  return d;
}

// The flood days of channel `name` (number `ic`) close, and the last one's printed store holds
// the flood plain's water and sediment with the banks'.
void cb_expect_flood_days_close(const std::map<int, CbFloodDay>& day, int first, int last, const std::string& name) {
  for (int jday = first; jday <= last; ++jday) {
    const auto& r = day.at(jday).residual;
    for (const char* q : {" water m3", " sediment t", " nitrogen kg", " phosphorus kg"}) {
      ASSERT_TRUE(r.count(name + q)) << q;
      const auto& [res, tol] = r.at(name + q);
      std::printf("day %d %s%-14s residual %12.5g (tolerance %.3g), flood plain %.5g m3\n", jday, name.c_str(), q, res,
                  tol, day.at(jday).plain.flo);
      EXPECT_LE(std::fabs(res), tol) << jday << q;
    }
  }
}

TEST(ChannelBalanceRun, FloodPlainWaterIsPrintedWithTheStore) {
  std::map<int, CbFloodDay> day;
  for (int jday = 164; jday <= 166; ++jday) day[jday] = cb_subdaily_to("examples/watershed", "2018", jday, "2020", 2);
  const CbFloodDay& flood = day[165];
  // The flood's water drains from the flood plain within the day by the reach's storage relation:
  // at the day's end the reach (some 700 m3 on the way down, after the flood plain's water lost
  // its share to the bed and the air) is within its banks (26,880 m3).
  EXPECT_EQ(flood.plain.flo, 0.0f);
  EXPECT_GT(flood.banks.flo, 100.0f);
  cb_expect_flood_days_close(day, 165, 166, "cha_east");
  // The printed store (columns 8 and 9 after the seven leading: flo_stor, sed_stor) is the banks'
  // and the flood plain's together.
  ASSERT_GT(flood.line.size(), 12u);
  const CbValue flo = cb_value(flood.line[11]), sed = cb_value(flood.line[12]);
  EXPECT_NEAR(flo.v, double(flood.banks.flo) + flood.plain.flo, flo.half);
  EXPECT_NEAR(sed.v, double(flood.banks.sed) + flood.plain.sed, sed.half + 1.0e-6);
}

// The basic example's head channel in the storm of early March 2024, routed sub-daily: its flood
// days close. The reach drains by its storage relation, so that no day ends with water on the flood
// plain; the banks hold the storm's tail.
TEST(ChannelBalanceRun, BasicHeadChannelsFloodDaysClose) {
  std::map<int, CbFloodDay> day;
  for (int jday = 66; jday <= 71; ++jday) day[jday] = cb_subdaily_to("examples/basic", "2023", jday, "2024", 1);
  double held = 0.0, banks = 0.0;
  for (int jday = 67; jday <= 71; ++jday) {
    held = std::max(held, double(day[jday].plain.flo));
    banks = std::max(banks, double(day[jday].banks.flo));
  }
  EXPECT_EQ(held, 0.0);     // m3 on the flood plain at the days' ends
  EXPECT_GT(banks, 100.0);  // m3 within the banks
  cb_expect_flood_days_close(day, 67, 71, "cha_head");
}

// Every example, copied with its channels printed daily, on both channel steps: every channel
// closes every day for water (with its groundwater exchange), sediment and its size classes,
// dissolved nitrogen and soluble phosphorus. The gwflow and KARSTEL examples' reaches gain from
// and lose to the groundwater; on the sub-daily routing what a reach gains flows on with its
// outflow.
struct CbExampleCase {
  const char* example;
  int routing;           // the channel-routing code of "codes.bsn"
  double water_moved;    // m3 the channels receive over the run, at least
};

std::ostream& operator<<(std::ostream& o, const CbExampleCase& c) { return o << c.example << " " << c.routing; }

class ChannelBalanceEveryExample : public ::testing::TestWithParam<CbExampleCase> {};

TEST_P(ChannelBalanceEveryExample, EveryChannelClosesEveryDay) {
  const CbExampleCase& c = GetParam();
  e2e::ProjectRun run(std::string("examples/") + c.example);
  e2e::print_channel_days(run);
  if (c.routing != 0) run.write_file("codes.bsn", e2e::subdaily_channel_codes(run.file("codes.bsn")));
  ASSERT_EQ(run.run(), 0) << run.console();
  CbChannelCheck check;
  check.nutrients = c.routing == 0 ? CbChannelCheck::default_step : CbChannelCheck::subdaily_routing;
  check.exchange_before_day = cb_karstel_coupled(run.file("codes.bsn"));
  const auto worst = cb_channel_days(cb_files(run), check);
  cb_expect_closed(worst, std::string(c.example) + (c.routing == 0 ? " daily" : " sub-daily"));
  EXPECT_GT(worst.at("water m3").moved, c.water_moved);
  for (const char* q : {"nitrogen kg", "phosphorus kg", "sediment t"}) EXPECT_GT(worst.at(q).moved, 0.0) << q;
}

// The water the examples' channels receive over their runs (inflow and rain), m3: the same on
// both steps to within their different losses.
INSTANTIATE_TEST_SUITE_P(
    BothSteps, ChannelBalanceEveryExample,
    ::testing::Values(CbExampleCase{"basic", 0, 5.0e5}, CbExampleCase{"basic", 1, 5.0e5},
                      CbExampleCase{"coupled", 0, 5.0e5}, CbExampleCase{"coupled", 1, 5.0e5},
                      CbExampleCase{"coupled_streams", 0, 5.0e5}, CbExampleCase{"coupled_streams", 1, 5.0e5},
                      CbExampleCase{"coupled_units", 0, 5.0e5}, CbExampleCase{"coupled_units", 1, 5.0e5},
                      CbExampleCase{"gwflow", 0, 1.0e7}, CbExampleCase{"gwflow", 1, 1.0e7},
                      CbExampleCase{"soft_cal", 0, 5.0e5}, CbExampleCase{"soft_cal", 1, 5.0e5},
                      CbExampleCase{"watershed", 0, 1.0e6}, CbExampleCase{"watershed", 1, 1.0e6}),
    [](const ::testing::TestParamInfo<CbExampleCase>& i) {
      return std::string(i.param.example) + (i.param.routing == 0 ? "_daily" : "_subdaily");
    });

// The north channel of the watershed sends the share of its peak above bankfull down its own
// "sur" link: that water and its sediment leave the channel by that link, and the channel still
// closes every day with it.
TEST(ChannelBalanceRun, OverbankOutflowLeavesByItsLink) {
  e2e::ProjectRun run("examples/watershed");
  std::string con = run.file("chandeg.con");
  const std::string north = "null  1  vkc  3  tot  1.0\n";
  ASSERT_NE(con.find(north), std::string::npos);
  con.replace(con.find(north), north.size(), "null  2  vkc  3  tot  1.0  vkc  3  sur  1.0\n");
  run.write_file("chandeg.con", con);
  ASSERT_EQ(run.run(), 0) << run.console();
  CbChannelCheck check;
  check.overbank_channel = "cha_north";
  const auto worst = cb_channel_days(cb_files(run), check);
  cb_expect_closed(worst, "overbank");
  double over = 0.0;
  for (const auto& [day, w] : cb_overbank(run.file("hydout_day.txt"), "cha_north")) over += cb_value(w[10]).v;
  EXPECT_GT(over, 1.0e6);  // m3 over the printed years
}

// Pesticides of the basic example's channels, day by day: what entered (with any metabolite
// formed) equals what left dissolved and sorbed, what decayed in the water and the bed,
// volatilised and was buried, plus the change of what the water and the bed hold. Settling,
// resuspension and diffusion move the pesticide between water and bed only.
TEST(ChannelBalanceRun, PesticidesCloseEveryDay) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();
  const e2e::DailyTable t = e2e::daily_table(run.file("channel_pest_day.txt"));
  std::map<std::string, CbWorst> worst;
  std::map<std::string, const std::vector<std::string>*> previous;
  double decayed = 0.0;
  for (const auto& w : t.rows) {
    const std::string key = w[6] + " " + w[7];
    const auto found = previous.find(key);
    const std::vector<std::string>* before = found == previous.end() ? nullptr : found->second;
    previous[key] = &w;
    if (!before) continue;
    auto at = [&](const std::vector<std::string>& r, const char* h) { return cb_value(r[t.col(h)]); };
    CbBalance bal;
    bal.add(+1, at(w, "tot_in_kg"));
    bal.add(+1, at(w, "metab_h2o_kg"));
    bal.add(+1, at(w, "metab_benth_kg"));
    for (const char* out : {"sol_out_kg", "sor_out_kg", "react_h2o_kg", "volat_kg", "react_benth_kg", "bury_benth_kg",
                            "water_stor_kg", "benthic_kg"})
      bal.add(-1, at(w, out));
    bal.add(+1, at(*before, "water_stor_kg"));
    bal.add(+1, at(*before, "benthic_kg"));
    worst["pesticide " + w[7] + " kg"].take(bal, at(w, "tot_in_kg").v, cb_at(w, 6));
    decayed += at(w, "react_h2o_kg").v + at(w, "react_benth_kg").v;
  }
  cb_expect_closed(worst, "basic");
  for (const auto& [q, w] : worst) EXPECT_GT(w.moved, 1.0) << q;
  EXPECT_GT(decayed, 0.01);
}

// Salt ions of the basic example's channels when its HRUs carry salt (the set-up of the salt
// run), day by day: what entered (upstream and from the aquifer) and what a diversion added equal
// what left downstream, seeped and was taken for irrigation, plus the change of what the channel
// water holds.
TEST(ChannelBalanceRun, SaltIonsCloseEveryDay) {
  e2e::ProjectRun run("examples/basic");
  run.write_file("constituents.cs",
                 "constituents.cs: salt ions only\n0\n\n0\n\n0\n\n8\nso4 ca mg na k cl co3 hco3\n0\n\n");
  e2e::start_hrus_from_the_salt_set(run);
  ASSERT_EQ(run.run(), 0) << run.console();

  const e2e::DailyTable t = e2e::daily_table(run.file("channel_salt_day.txt"));
  const char* ions[] = {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"};
  std::map<std::string, CbWorst> worst;
  std::map<std::string, const std::vector<std::string>*> previous;
  for (const auto& w : t.rows) {
    const auto found = previous.find(w[4]);
    const std::vector<std::string>* before = found == previous.end() ? nullptr : found->second;
    previous[w[4]] = &w;
    if (!before) continue;
    for (const char* ion : ions) {
      const std::string i = ion;
      auto at = [&](const std::vector<std::string>& r, const std::string& field) { return cb_value(r[t.col(i + "_" + field)]); };
      CbBalance bal;
      bal.add(+1, at(w, "in"));
      bal.add(+1, at(w, "div"));
      bal.add(-1, at(w, "out"));
      bal.add(-1, at(w, "seep"));
      bal.add(-1, at(w, "irr"));
      bal.add(-1, at(w, "mass"));
      bal.add(+1, at(*before, "mass"));
      worst["salt " + i + " kg"].take(bal, at(w, "in").v, "channel " + w[4] + " " + w[3] + " day " + w[0]);
    }
  }
  cb_expect_closed(worst, "salt");
  // The soil water's 120 mg/L of so4 over 250 mm of 370 ha, some 110 t, leaches over the years.
  EXPECT_GT(worst.at("salt so4 kg").moved, 1.0e4);
  EXPECT_GT(worst.at("salt cl kg").moved, 1.0e3);
}

}  // namespace
