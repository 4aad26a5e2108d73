// The asks ahead of the HRU day take each record's leading bytes from the record's own layout.
// Here the fields that the day reads of each record are held against those leads, and the number
// of asks of each lead against the number it was measured at: a field the day reads moved past
// its record's lead, or a lead grown by fields put inside it (more asks on every HRU-day), fails.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "hru/hru_fetch_ahead.h"

namespace {

using namespace hru_fetch_ahead;
namespace om = organic_mineral_mass_module;

// The byte after field f of record type T.
#define FIELD_END(T, f) (offsetof(T, f) + sizeof(static_cast<T*>(nullptr)->f))

struct LeadCase {
  std::string record;
  std::size_t lead;                    // the bytes asked for
  std::size_t size;                    // the record's size
  std::size_t asks;                    // the asks of the lead when it was measured
  std::vector<std::size_t> read_ends;  // where the fields the day reads end
};

const std::vector<LeadCase>& lead_cases() {
  using constituent_mass_module::CONSTITUENT_MASS;
  using cs_reactions_module::CS_REACTION_SET;
  using hru_module::HRU_RECORD;
  using om::PLANT_COMMUNITY_MASS;
  using om::RESIDUE_MASS1;
  using om::SOIL_PROFILE_MASS1;
  using pathogen_module::HRU_PATH_POOLS;
  using plant_module::PLANT_COMMUNITY;
  using soil_module::SOIL_PROFILE;
  static const std::vector<LeadCase> cases = {
      {"HRU_RECORD", hru_lead, sizeof(HRU_RECORD), 5,
       {FIELD_END(HRU_RECORD, area_ha), FIELD_END(HRU_RECORD, obj_no), FIELD_END(HRU_RECORD, land_use_mgt),
        FIELD_END(HRU_RECORD, tile_drain), FIELD_END(HRU_RECORD, sno_tmp), FIELD_END(HRU_RECORD, pond_seep),
        FIELD_END(HRU_RECORD, urban_ro), FIELD_END(HRU_RECORD, db.surf_stor), FIELD_END(HRU_RECORD, db.field)}},
      {"SOIL_PROFILE", soil_lead, sizeof(SOIL_PROFILE), 3,
       {FIELD_END(SOIL_PROFILE, phys), FIELD_END(SOIL_PROFILE, ly), FIELD_END(SOIL_PROFILE, nly),
        FIELD_END(SOIL_PROFILE, sw), FIELD_END(SOIL_PROFILE, wat_tbl), FIELD_END(SOIL_PROFILE, avbd),
        FIELD_END(SOIL_PROFILE, damp_ln_ratio)}},
      {"SOIL_PROFILE_MASS1", soil_mass_lead, sizeof(SOIL_PROFILE_MASS1), 4,
       {FIELD_END(SOIL_PROFILE_MASS1, nly), FIELD_END(SOIL_PROFILE_MASS1, cbn), FIELD_END(SOIL_PROFILE_MASS1, mn),
        FIELD_END(SOIL_PROFILE_MASS1, mp), FIELD_END(SOIL_PROFILE_MASS1, hact), FIELD_END(SOIL_PROFILE_MASS1, rsd),
        FIELD_END(SOIL_PROFILE_MASS1, man)}},
      {"RESIDUE_MASS1", residue_lead, sizeof(RESIDUE_MASS1), 2,
       {FIELD_END(RESIDUE_MASS1, tot), FIELD_END(RESIDUE_MASS1, tot_com), FIELD_END(RESIDUE_MASS1, surf_org)}},
      {"PLANT_COMMUNITY_MASS", plant_mass_lead, sizeof(PLANT_COMMUNITY_MASS), 4,
       {FIELD_END(PLANT_COMMUNITY_MASS, tot), FIELD_END(PLANT_COMMUNITY_MASS, seed),
        FIELD_END(PLANT_COMMUNITY_MASS, tot_com), FIELD_END(PLANT_COMMUNITY_MASS, seed_com)}},
      {"PLANT_COMMUNITY", plant_community_lead, sizeof(PLANT_COMMUNITY), 4,
       {FIELD_END(PLANT_COMMUNITY, status), FIELD_END(PLANT_COMMUNITY, npl), FIELD_END(PLANT_COMMUNITY, growth),
        FIELD_END(PLANT_COMMUNITY, nut_frac), FIELD_END(PLANT_COMMUNITY, lai_sum),
        FIELD_END(PLANT_COMMUNITY, fert_fut_num), FIELD_END(PLANT_COMMUNITY, cover_coef)}},
      {"HRU_PATH_POOLS", path_lead, sizeof(HRU_PATH_POOLS), 2,
       {FIELD_END(HRU_PATH_POOLS, soil), FIELD_END(HRU_PATH_POOLS, plant_on)}},
      {"CS_REACTION_SET", cs_reaction_lead, sizeof(CS_REACTION_SET), 3,
       {FIELD_END(CS_REACTION_SET, kd_seo4), FIELD_END(CS_REACTION_SET, cs_lat_coef),
        FIELD_END(CS_REACTION_SET, material_k_no3), FIELD_END(CS_REACTION_SET, soil_terms_formed),
        FIELD_END(CS_REACTION_SET, soil_release_oxy)}},
      {"CONSTITUENT_MASS (an object's outflow)", outflow_mass_lead, sizeof(CONSTITUENT_MASS), 3,
       {FIELD_END(CONSTITUENT_MASS, pest), FIELD_END(CONSTITUENT_MASS, path), FIELD_END(CONSTITUENT_MASS, hmet),
        FIELD_END(CONSTITUENT_MASS, salt), FIELD_END(CONSTITUENT_MASS, cs)}},
  };
  return cases;
}

}  // namespace

TEST(FetchAheadLayout, EachLeadHoldsTheFieldsTheDayReadsAtItsMeasuredAsks) {
  for (const LeadCase& c : lead_cases()) {
    SCOPED_TRACE(c.record);
    EXPECT_GT(c.lead, 0u);
    EXPECT_LE(c.lead, c.size);
    for (std::size_t end : c.read_ends) EXPECT_LE(end, c.lead) << "a field the day reads lies past the lead";
    EXPECT_EQ(asks_for(c.lead), c.asks) << "lead of " << c.lead << " bytes";
  }
}

// An object's record starts a cache line, and each of the eight fields asked for lies on a line of
// its own, so that the eight asks reach eight lines.
TEST(FetchAheadLayout, TheObjectsAskedFieldsLieOnLinesOfTheirOwn) {
  using objects_module::SPATIAL_OBJECT;
  EXPECT_GE(alignof(SPATIAL_OBJECT), CACHE_LINE);
  const std::size_t at[] = {offsetof(SPATIAL_OBJECT, day_cur), offsetof(SPATIAL_OBJECT, hin_sur),
                            offsetof(SPATIAL_OBJECT, hin_lat), offsetof(SPATIAL_OBJECT, hin_til),
                            offsetof(SPATIAL_OBJECT, hin_aqu), offsetof(SPATIAL_OBJECT, hyd_flo),
                            offsetof(SPATIAL_OBJECT, sep_satex_chan_m3), offsetof(SPATIAL_OBJECT, wst)};
  std::set<std::size_t> lines;
  for (std::size_t o : at) lines.insert(o / CACHE_LINE);
  EXPECT_EQ(lines.size(), std::size(at));
}

// The number of asks of a lead: one a line apart from its first byte, and one for its last byte
// unless that lies a whole number of lines from the first.
TEST(FetchAheadLayout, AsksOfALead) {
  const std::size_t table[][2] = {{1, 1}, {63, 2}, {64, 2}, {65, 2}, {124, 3}, {128, 3}, {224, 5}};
  for (const auto& r : table) EXPECT_EQ(asks_for(r[0]), r[1]) << r[0];
}

// The asks for the layers of an HRU ahead read only what its tables hold: an HRU past the last,
// one without layers, exchangers fewer than its layers, records of its last solves not yet made
// or fewer than its layers, lists and pools not made, and an object without outflows or without
// a constituent record (test builds check every index).
TEST(FetchAheadLayout, TheLayerAsksReadOnlyWhatTheHrusTablesHold) {
  auto& layers = hru_cs_module::hru_soil_cs;
  auto& exchangers = salt_module::hru_salt_exchanger;
  auto& first = salt_module::salt_layer_solve_first;
  auto& solves = salt_module::salt_layer_solves;
  auto& hrus = hru_module::hru;
  auto& soil1 = om::soil1;
  // The tables as other tests left them, given back at the end.
  auto saved = std::make_tuple(layers, exchangers, first, solves, hrus, soil1);
  auto& objects = objects_module::spatial_object;
  auto& object_cs = objects_module::object_constituents;
  auto saved_objects = std::make_tuple(objects, object_cs, objects_module::hd_pool);
  hrus.allocate(0, 3);
  // HRU 1's object has five outflows and their masses, HRU 3's neither.
  objects.allocate(1, 2);
  objects(1).hd.allocate(1, 5);
  object_cs.allocate(1, 1);
  object_cs(1).hd_cs.allocate(1, 5);
  hrus(1).obj_no = 1;
  hrus(3).obj_no = 2;
  layers.allocate(1, 3);
  layers(1).allocate(1, 3);  // HRU 2 has no layers, HRU 3 one
  layers(3).allocate(1, 1);
  layers(1)(1).salt.allocate(1, 8, 0.0f);
  layers(1)(1).salt_min.allocate(1, 5, 0.0f);
  layers(1)(1).salt_conc.allocate(1, 8, 0.0f);
  layers(3)(1).cs.allocate(1, 3, 0.0f);
  exchangers.allocate(1, 1);
  exchangers(1).allocate(1, 2);  // fewer than HRU 1's layers
  soil1.allocate(1, 1);
  soil1(1).hact.allocate(1, 3);
  for (const bool made : {false, true}) {
    if (made) {
      // Solve records for HRUs 1 and 2 only, and fewer than HRU 1's layers.
      first.allocate(1, 3, 0);
      first(2) = 2;
      first(3) = 2;
      solves.allocate(1, 2);
    }
    for (int j = 0; j <= 4; ++j) {
      SCOPED_TRACE(j);
      fetch_layer_records(j);
      fetch_layer_lists(j);
      fetch_hru_pools(j, 0);
    }
  }
  EXPECT_EQ(layers(1)(1).salt.size(), 8);
  std::tie(layers, exchangers, first, solves, hrus, soil1) = std::move(saved);
  std::tie(objects, object_cs, objects_module::hd_pool) = std::move(saved_objects);
}
