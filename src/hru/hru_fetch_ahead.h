// The records of the HRUs ahead, asked of the memory while this HRU works. Each HRU's records
// lie apart from the last one's (one record after another in their tables, and its pools in
// blocks of their own), so with 10,000 HRUs nearly every first touch of one waits on the memory.
// The asks change no value: they only bring lines into the caches sooner. Only the lines that the
// day reads are asked for, since every ask costs instructions on every HRU-day: the records' and
// pools' leading bytes, the layers' salt and constituent records and lists and their mineral and
// organic pools (whose blocks differ in size from soil to soil), and the first lines that the day
// touches of the records that stalled it most: the first soil layer's record (its albedo), the
// plants' first record and residue masses (the canopy cover), the object's outflow hydrographs
// and its outflow masses' descriptors, the constituent reaction set, the runoff lag storages and
// the runoff's salt and constituent rows, and the descriptors (16 bytes an HRU) of the layer
// records and balances that the asks and the day read first. The soil layers' other records and
// their physical records, and the outflows' mass lists, are not asked for: their asks cost more
// instructions than the waits they saved (no gain in processor time on 10,000 HRUs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "constituents/cs_reactions_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/pathogen_module.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/mgt_module.h"
#include "objects/objects_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace hru_fetch_ahead {

constexpr std::size_t CACHE_LINE = 64;

// The leading bytes of each record that the HRU's day reads, from the records' own layout: up to
// the first field that the day does not read (tests/hru/fetch_ahead_layout_test.cpp holds the
// fields read against them).
// The HRU record: the daily values, then the data indices, up to the set-up values after them.
constexpr std::size_t hru_lead = offsetof(hru_module::HRU_RECORD, plant_gro_region);
// The soil profile: its numbers, up to the names.
constexpr std::size_t soil_lead = offsetof(soil_module::SOIL_PROFILE, snam);
// The soil masses: the layer count and the pools' descriptors through the manure.
constexpr std::size_t soil_mass_lead = offsetof(organic_mineral_mass_module::SOIL_PROFILE_MASS1, tot);
// The residue: the plants' residue descriptor, the community's and the surface's masses.
constexpr std::size_t residue_lead = offsetof(organic_mineral_mass_module::RESIDUE_MASS1, meta);
// The plant masses: the parts' descriptors and the community sums, up to the yields.
constexpr std::size_t plant_mass_lead = offsetof(organic_mineral_mass_module::PLANT_COMMUNITY_MASS, yield_tot);
// The plant community: the plants' descriptors, counts and sums, up to the community's record.
constexpr std::size_t plant_community_lead = offsetof(plant_module::PLANT_COMMUNITY, com_db);
// The pesticide pools: the whole record of array descriptors.
constexpr std::size_t pest_lead = sizeof(mgt_module::HRU_PEST_POOLS);
// The pathogen pools: the descriptors of the soil's and the foliage's pools.
constexpr std::size_t path_lead = offsetof(pathogen_module::HRU_PATH_POOLS, plant_in);

// The constituent reaction set: its rates, its materials' descriptors and its soil terms.
constexpr std::size_t cs_reaction_lead = sizeof(cs_reactions_module::CS_REACTION_SET);
// The outflow hydrographs of an HRU's object (total, recharge, surface, lateral, tile), each with
// its masses.
constexpr int HRU_OUTFLOWS = 5;
// An object's outflow masses: the descriptors of the pesticide, pathogen, heavy-metal, salt-ion and
// other constituents' lists, up to the salt minerals.
constexpr std::size_t outflow_mass_lead = offsetof(constituent_mass_module::CONSTITUENT_MASS, salt_min);

// An ask has no effect that the compiler sees, so a function made only of asks would be taken for
// one without effects and its calls dropped; the empty statement after each group of asks is an
// effect it keeps (and no instruction).
[[gnu::always_inline]] inline void keep_asks() { asm volatile(""); }

// The number of asks for the first N bytes of a record: one a line's length apart, and one for
// the last byte, whose line the others miss when the record does not start a line.
constexpr std::size_t asks_for(std::size_t n) { return (n - 1) / CACHE_LINE + 1 + ((n - 1) % CACHE_LINE != 0); }

// Asks for the lines of the first N bytes at p, N known when compiling.
template <std::size_t N>
inline void fetch_span(const void* p) {
  static_assert(N > 0);
  const char* const c = static_cast<const char*>(p);
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    (__builtin_prefetch(c + K * CACHE_LINE), ...);
  }(std::make_index_sequence<(N - 1) / CACHE_LINE + 1>{});
  if constexpr ((N - 1) % CACHE_LINE != 0) __builtin_prefetch(c + (N - 1));
  keep_asks();
}

// The first N bytes of record r, the bytes its readers use; N stays inside the record.
template <std::size_t N, class T>
inline void fetch_lead(const T& r) {
  static_assert(N <= sizeof(T));
  fetch_span<N>(&r);
}

// Asks for every line of the n > 0 bytes at p (a length known only when running: the pools).
inline void fetch_bytes(const void* p, std::size_t n) {
  const char* const c = static_cast<const char*>(p);
  for (std::size_t o = 0; o < n; o += CACHE_LINE) __builtin_prefetch(c + o);
  __builtin_prefetch(c + (n - 1));
  keep_asks();
}

// Column i of a table whose first index runs fastest.
template <class T>
void fetch_column(const plat::Array2<T>& a, int i) {
  if (a.allocated() && i >= a.lbound(2) && i <= a.ubound(2) && a.ubound(1) >= a.lbound(1))
    fetch_bytes(&a(a.lbound(1), i), static_cast<std::size_t>(a.ubound(1) - a.lbound(1) + 1) * sizeof(T));
}

// The lines of object obj's record that the HRU day reads: the record starts a line (it is
// aligned to one), and the day reads eight of its lines, each at one of these fields (counts, the
// four inflows, the sub-daily table, the outflow record, station).
inline void fetch_object(int obj) {
  if (!objects_module::spatial_object.in_bounds(obj)) return;
  const auto& o = objects_module::spatial_object(obj);
  __builtin_prefetch(&o.day_cur);
  __builtin_prefetch(&o.hin_sur);
  __builtin_prefetch(&o.hin_lat);
  __builtin_prefetch(&o.hin_til);
  __builtin_prefetch(&o.hin_aqu);
  __builtin_prefetch(&o.hyd_flo);
  __builtin_prefetch(&o.sep_satex_chan_m3);
  __builtin_prefetch(&o.wst);
  keep_asks();
  // Of the object's constituent record the day reads only the outflow masses' array.
  if (objects_module::object_constituents.in_bounds(obj))
    fetch_span<sizeof(objects_module::OBJECT_CONSTITUENTS::hd_cs)>(&objects_module::object_constituents(obj).hd_cs);
}

// HRU j's row of a path table of salt ions or other constituents (a row shorter than a line).
inline void fetch_row(const salt_module::HruIonTable& t, int j) {
  if (t.holds(j) && t.lbound(2) <= 1 && t.ubound(2) >= 1) __builtin_prefetch(t.row(j));
}

// The salt and constituent records of HRU j's soil layers, which its layer chemistry reads first
// in its day, layer after layer: the layer's constituent record (from its salt list's descriptor
// to its end), its exchanger and the record of its last salt solve. Each is asked for at its first
// and last byte, and at its middle where it may span three lines; each of the three tables holds
// the HRU's layers one after another.
inline void fetch_layer_records(int j) {
  using constituent_mass_module::CONSTITUENT_MASS;
  using salt_module::SALT_EXCHANGER;
  using salt_module::SALT_LAYER_SOLVE;
  const auto& cs = hru_cs_module::hru_soil_cs;
  if (!cs.in_bounds(j)) return;
  const int n = static_cast<int>(cs(j).size());
  const char* rec = reinterpret_cast<const char*>(cs(j).place_to_ask());
  // The exchangers and the solve records that the HRU has for its layers (none: no ask).
  const auto& exchangers = salt_module::hru_salt_exchanger;
  const char* ex = nullptr;
  if (exchangers.in_bounds(j) && static_cast<int>(exchangers(j).size()) >= n)
    ex = reinterpret_cast<const char*>(exchangers(j).place_to_ask());
  int held = 0;
  const char* solve = reinterpret_cast<const char*>(salt_layer_solves_set_up(j, held));
  if (held < n) solve = nullptr;
  constexpr std::size_t lead = offsetof(CONSTITUENT_MASS, salt);
  static_assert(sizeof(CONSTITUENT_MASS) - lead <= 2 * CACHE_LINE && sizeof(SALT_EXCHANGER) <= CACHE_LINE &&
                sizeof(SALT_LAYER_SOLVE) <= 2 * CACHE_LINE + CACHE_LINE / 4);
  for (int l = 0; l < n; ++l) {
    __builtin_prefetch(rec + lead);
    __builtin_prefetch(rec + (lead + sizeof(CONSTITUENT_MASS)) / 2);
    __builtin_prefetch(rec + sizeof(CONSTITUENT_MASS) - 1);
    rec += sizeof(CONSTITUENT_MASS);
    if (ex) {
      __builtin_prefetch(ex);
      __builtin_prefetch(ex + sizeof(SALT_EXCHANGER) - 1);
      ex += sizeof(SALT_EXCHANGER);
    }
    if (solve) {
      __builtin_prefetch(solve);
      __builtin_prefetch(solve + sizeof(SALT_LAYER_SOLVE) / 2);
      __builtin_prefetch(solve + sizeof(SALT_LAYER_SOLVE) - 1);
      solve += sizeof(SALT_LAYER_SOLVE);
    }
  }
  keep_asks();
}

// The ions, minerals and other constituents of HRU j's soil layers, which the layers' constituent
// records lead to (asked for once those records have arrived). The lists of a layer are made one
// after another, each shorter than a line, so the first and the last list of each group are asked
// for; a list not made asks for an address near 0, which an ask may name.
inline void fetch_layer_lists(int j) {
  const auto& cs = hru_cs_module::hru_soil_cs;
  if (!cs.in_bounds(j)) return;
  for (const auto& l : cs(j)) {
    __builtin_prefetch(l.salt.place_to_ask());
    __builtin_prefetch(l.salt_conc.place_to_ask());
    __builtin_prefetch(l.cs.place_to_ask());
    __builtin_prefetch(l.cs_sorb_conc.place_to_ask());
  }
  keep_asks();
}

// The records of HRU j and of its object obj (HRU objects are numbered in HRU order), asked for
// at the start of the HRU before: its first steps read them.
[[gnu::always_inline]] inline void fetch_hru_records(int j, int obj) {
  using namespace hru_module;
  namespace om = organic_mineral_mass_module;
  if (hru.in_bounds(j)) fetch_lead<hru_lead>(hru(j));
  if (soil_module::soil.in_bounds(j)) fetch_lead<soil_lead>(soil_module::soil(j));
  if (om::soil1.in_bounds(j)) fetch_lead<soil_mass_lead>(om::soil1(j));
  if (om::rsd1.in_bounds(j)) fetch_lead<residue_lead>(om::rsd1(j));
  if (om::pl_mass.in_bounds(j)) fetch_lead<plant_mass_lead>(om::pl_mass(j));
  if (plant_module::pcom.in_bounds(j)) fetch_lead<plant_community_lead>(plant_module::pcom(j));
  // The pesticide and pathogen records, when there are any.
  if (mgt_module::hru_pest.in_bounds(j)) fetch_lead<pest_lead>(mgt_module::hru_pest(j));
  if (pathogen_module::hru_path.in_bounds(j)) fetch_lead<path_lead>(pathogen_module::hru_path(j));
  // The constituent reaction set, when there is one.
  if (cs_reactions_module::hru_cs_reaction_sets.in_bounds(j))
    fetch_lead<cs_reaction_lead>(cs_reactions_module::hru_cs_reaction_sets(j));
  fetch_object(obj);
  fetch_layer_records(j);
  keep_asks();
}

// The pools that the records of HRU j lead to, asked for half-way through the HRU before, when
// those records have arrived; obj_asked is the object asked for with them.
[[gnu::always_inline]] inline void fetch_hru_pools(int j, int obj_asked) {
  using namespace hru_module;
  if (!hru.in_bounds(j)) return;
  // The object's record, when it is not the one asked for with the HRU's records.
  const int obj = hru(j).obj_no;
  if (obj != obj_asked) fetch_object(obj);
  // The object's five outflow hydrographs, which the outflow step writes in full.
  if (objects_module::spatial_object.in_bounds(obj)) {
    const auto& hd = objects_module::spatial_object(obj).hd;
    if (hd.size() >= HRU_OUTFLOWS) fetch_span<HRU_OUTFLOWS * sizeof(objects_module::HYDROGRAPH)>(hd.begin());
  }
  // The object's outflow masses: of each of the five outflows' records the lists' descriptors
  // that the outflow step reads first (pesticides, pathogens, heavy metals, salt ions and other
  // constituents).
  if (objects_module::object_constituents.in_bounds(obj)) {
    const auto& hd_cs = objects_module::object_constituents(obj).hd_cs;
    if (hd_cs.size() >= HRU_OUTFLOWS) {
      const auto* const m = hd_cs.place_to_ask();
      [&]<std::size_t... K>(std::index_sequence<K...>) {
        (fetch_lead<outflow_mass_lead>(m[K]), ...);
      }(std::make_index_sequence<HRU_OUTFLOWS>{});
    }
  }
  // The first soil layer's record, whose albedo the day reads first, and the first line of the
  // plants' records and of their residue masses, which the canopy cover reads first (a list not
  // made asks for an address near 0, which an ask may name).
  if (soil_module::soil.in_bounds(j)) __builtin_prefetch(soil_module::soil(j).ly.place_to_ask());
  if (plant_module::pcom.in_bounds(j)) __builtin_prefetch(plant_module::pcom(j).status.place_to_ask());
  if (organic_mineral_mass_module::rsd1.in_bounds(j))
    __builtin_prefetch(organic_mineral_mass_module::rsd1(j).tot.place_to_ask());
  // The pesticide and pathogen pools of the layers and foliage, when they hold values.
  if (mgt_module::hru_pest.in_bounds(j)) {
    const auto& pp = mgt_module::hru_pest(j);
    if (pp.soil.size() > 0) fetch_bytes(pp.soil.begin(), pp.soil.size() * sizeof(float));
    if (pp.plant_on.size() > 0) fetch_bytes(pp.plant_on.begin(), pp.plant_on.size() * sizeof(float));
  }
  if (pathogen_module::hru_path.in_bounds(j)) {
    const auto& pp = pathogen_module::hru_path(j);
    if (pp.soil.size() > 0) fetch_bytes(pp.soil.begin(), pp.soil.size() * sizeof(float));
    if (pp.plant_on.size() > 0) fetch_bytes(pp.plant_on.begin(), pp.plant_on.size() * sizeof(float));
  }
  // The descriptors of the next HRU's layer records (16 bytes an HRU), which the asks for its
  // records read first.
  if (hru_cs_module::hru_soil_cs.in_bounds(j + 1)) __builtin_prefetch(&hru_cs_module::hru_soil_cs(j + 1));
  if (salt_module::hru_salt_exchanger.in_bounds(j + 1)) __builtin_prefetch(&salt_module::hru_salt_exchanger(j + 1));
  if (salt_module::salt_layer_solve_first.in_bounds(j + 2))
    __builtin_prefetch(&salt_module::salt_layer_solve_first(j + 2));
  // The descriptors of the HRU's salt and constituent balances (16 bytes an HRU).
  if (hru_cs_module::hru_salt_bal.in_bounds(j)) __builtin_prefetch(&hru_cs_module::hru_salt_bal(j));
  if (hru_cs_module::hru_cs_bal.in_bounds(j)) __builtin_prefetch(&hru_cs_module::hru_cs_bal(j));
  // The runoff's lag storages and the salt ions and constituents of the day's runoff, which the
  // runoff lag reads together.
  fetch_column(lag_store, j);
  fetch_row(salt_module::salt_surq, j);
  fetch_row(salt_module::cs_surq, j);
  // The HRU's column of the daily pesticide balance, which its pesticide step writes.
  fetch_column(pest_balance_module::hru_pest_d, j);
  fetch_layer_lists(j);
  // The layers' mineral and organic pools that the decomposition reads (16 bytes a layer), at
  // their first byte and a line after it: the two lines of a pool of up to four layers, the first
  // two of a longer one. The second address is formed as a number, so that it may lie past a short
  // pool, and a pool not made asks for an address near 0 and the line after it.
  if (organic_mineral_mass_module::soil1.in_bounds(j)) {
    const auto& m = organic_mineral_mass_module::soil1(j);
    const auto two_lines = [](const auto& a) __attribute__((always_inline)) {
      const auto at = reinterpret_cast<std::uintptr_t>(a.place_to_ask());
      __builtin_prefetch(reinterpret_cast<const void*>(at));
      __builtin_prefetch(reinterpret_cast<const void*>(at + CACHE_LINE));
    };
    two_lines(m.mn);
    two_lines(m.mp);
    two_lines(m.hact);
    two_lines(m.hsta);
    two_lines(m.rsd);
    two_lines(m.str);
    two_lines(m.meta);
  }
  keep_asks();
}

}  // namespace hru_fetch_ahead
