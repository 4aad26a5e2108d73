// Heat and solute set-up: initial temperatures, the solute list, parameters and concentrations,
// minerals, reaction groups and materials, and the masses at the end of the set-up.
#include <gtest/gtest.h>

#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_read.h"
#include "constituents/cs_reactions_module.h"
#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

// The catalog of "constituents.cs" as its reader fills it.
void declare_constituents(std::initializer_list<const char*> salts, std::initializer_list<const char*> others) {
  // The catalog is shared by the whole program and is filled directly here, so a test that relies
  // on its contents has to call this before run().
  auto& cat = constituent_mass_module::constituent_catalog;
  auto fill = [](constituent_mass_module::CONSTITUENT_LIST& list, std::initializer_list<const char*> names) {
    list.num = static_cast<int>(names.size());
    list.names.allocate(1, list.num);
    int k = 0;
    // The lists are numbered from 1, so k is raised before it is used. An empty list of names
    // leaves num at 0 and stores nothing.
    for (const char* n : names) list.names(++k) = n;
  };
  fill(cat.salt_list, salts);
  fill(cat.cs_list, others);
  // Comes after both fill calls, because it adds up the counts that they set.
  cat.total = cat.salt_list.num + cat.cs_list.num;
}

// The solutes stand in the order of the solute list: no3 and p, then the salt ions, then the other
// constituents. Their concentrations run from 1 to 7, so a value given to the wrong solute shows.
// The grids after them hold the reaction group of each position and, for each material, where it
// is present: material_1 covers cells 1, 4 and 5, material_2 cells 6 and 7.
const char* const kSaltSolutes =
    "gwflow.solutes\nheader\n2\n0.1\nsolute_parameters\n"
    "no3 1.0 0.01 5.0\np 2.0 0.0 0.1\nso4 1.0 0.0 3.0\nca 1.0 0.0 4.0\n"
    "seo4 1.0 0.0 0.0\nseo3 1.0 0.0 0.0\nboron 1.0 0.0 0.0\n"
    "initial_concentrations\n"
    "no3\nsingle\n1.0\np\nsingle\n2.0\nso4\nsingle\n3.0\nca\nsingle\n4.0\n"
    "seo4\nsingle\n5.0\nseo3\nsingle\n6.0\nboron\nsingle\n7.0\n"
    "\n"  // the header of the reaction groups is passed over whole, blank or not
    "1 1 2 1\n1 2 2 2\n1 1 1 1\n"
    "material_1\n0 1 0 0\n0 1 1 0\n0 0 0 0\n"
    "material_2\n0 0 0 0\n0 0 0 1\n0 1 0 0\n";

// Ten rows of rates with one column for each of the two reaction groups; the digit before the
// point is the group, which makes a wrong column visible. The materials follow, and their ratio,
// k_oxy and k_no3 end up in mat_par1, mat_par2 and mat_par3.
const char* const kReactions =
    "cs_reactions\nheader\n10 2\n"
    "1.1 2.1\n1.2 2.2\n1.3 2.3\n1.4 2.4\n1.5 2.5\n1.6 2.6\n1.7 2.7\n1.8 2.8\n1.9 2.9\n1.10 2.10\n"
    "materials\n2\nnumber ratio k_oxy k_no3\n1 10.0 0.1 0.01\n2 20.0 0.2 0.02\n";

}  // namespace

TEST(GwflowHeat, SingleInitialTemperatureGoesToEveryCellAndOpensTheHeatFiles) {
  GwProject p;
  p.set_switch("groundwater to soil", 1);
  p.set_switch("specified pumping", 1);  // the heat file opens without "gwflow.pumpex"
  p.option("gwflow.heat");
  p.run();
  EXPECT_EQ(gw_control.heat_flag, 1);
  EXPECT_FLOAT_EQ(gw_control.heat_cond, 0.3f);
  for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(gw_heat(i).temp, 12.5f) << i;
  EXPECT_EQ(heat_terms_day.size(), 7);
  EXPECT_EQ(obs_temp.size(), 2);
  for (const char* f : {"gwflow_state_obs_temp", "gwflow_heat_rech", "gwflow_heat_gwet", "gwflow_heat_gwsw",
                        "gwflow_heat_soil", "gwflow_heat_ppag", "gwflow_heat_ppex", "gwflow_state_temp",
                        "gwflow_state_temp_mo", "gwflow_state_temp_yr"}) {
    EXPECT_TRUE(p.has(f)) << f;
  }
  EXPECT_FALSE(p.has("gwflow_heat_satx"));
  // The water flux file of external pumping needs "gwflow.pumpex" as well as the switch, while the
  // heat file above needs only the switch.
  EXPECT_FALSE(p.has("gwflow_flux_ppex"));
}

TEST(GwflowHeat, ArrayTemperaturesAreReadAtEveryPositionAndUnstructuredLinesGiveTheirFirstValue) {
  {
    GwProject p;
    // All twelve positions have a value, also those without a cell. The 9.0s there are read and
    // dropped, so cell 1 gets the 10.0 of position 2 and cell 7 the 16.0 of position 10.
    p.put("gwflow.heat", "gwflow.heat\nheader\n0.3\ninitial_temperature\narray\n"
                         "9.0 10.0 11.0 9.0\n12.0 13.0 14.0 15.0\n9.0 16.0 9.0 9.0\n");
    p.run();
    const float temps[] = {10, 11, 12, 13, 14, 15, 16};
    for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(gw_heat(i).temp, temps[i - 1]) << i;
  }
  {
    GwProject p(gwflow_test::kUnstructured);
    // Here there is one line for each cell and no word "single" or "array". The 99.0s must be
    // skipped: if values were read on regardless of line ends, cell 7 would get 15.0 instead of
    // 17.0.
    p.put("gwflow.heat", "gwflow.heat\nheader\n0.3\ninitial_temperature\n"
                         "11.0 99.0 99.0\n12.0\n13.0\n14.0\n15.0\n16.0\n17.0\n");
    p.run();
    EXPECT_FLOAT_EQ(gw_heat(1).temp, 11.0f);
    EXPECT_FLOAT_EQ(gw_heat(7).temp, 17.0f);
  }
}

TEST(GwflowHeat, WithoutTheHeatFileNothingOfHeatExistsAndTheRecordStillGetsItsBlankLine) {
  GwProject p;
  p.run();
  EXPECT_EQ(gw_control.heat_flag, 0);
  EXPECT_FALSE(gw_heat.allocated());
  EXPECT_FALSE(p.has("gwflow_heat_rech"));
  EXPECT_NE(p.get("gwflow_record").find("     groundwater ET\n"), std::string::npos);
}

TEST(GwflowSolutes, NitrateAndPhosphorusWithoutConstituentsTheirConcentrationsAndMasses) {
  GwProject p;
  p.set_switch("solute transport", 1);
  p.option("gwflow.solutes");
  p.run();
  const auto& c = gw_control;
  ASSERT_EQ(c.n_solutes, 2);
  EXPECT_EQ(solute_name(1), "no3");
  EXPECT_EQ(solute_name(2), "p");
  EXPECT_EQ(c.n_tsub, 4);
  EXPECT_FLOAT_EQ(c.disp_coef, 0.5f);
  EXPECT_FLOAT_EQ(sol_retard(2), 2.0f);
  EXPECT_FLOAT_EQ(sol_rate(1), 0.01f);
  EXPECT_FLOAT_EQ(sol_canal_conc(1), 5.0f);
  for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(gw_solute(1, i).conc, 2.5f) << i;
  // Each value is a tenth of the cell's grid position: cell 1 at position 2 has 0.2, cell 3 at
  // position 5 has 0.5 and cell 7 at position 10 has 1.0. The jumps are the positions without a
  // cell.
  const float p_conc[] = {0.2f, 0.3f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_FLOAT_EQ(gw_solute(2, i).conc, p_conc[i - 1]) << i;
    EXPECT_FLOAT_EQ(gw_solute(2, i).conc_ini, p_conc[i - 1]) << i;
  }
  // Cell 1: (95 - 81) m x 10000 m2 x 0.2 = 28000 m3 of water.
  EXPECT_FLOAT_EQ(gw_solute(1, 1).mass, 28000.0f * 2.5f);
  // Phosphorus has a retardation of 2, but it plays no part in the starting mass: 28000 x 0.2 =
  // 5600.
  EXPECT_FLOAT_EQ(gw_solute(2, 1).mass, 28000.0f * 0.2f);
  EXPECT_EQ(sol_terms_day.extent(1), 2);
  EXPECT_EQ(hru_gw_soil_mass.extent(2), 20);
  for (const char* f : {"gwflow_mass_rech", "gwflow_mass_gwsw", "gwflow_mass_ppag", "gwflow_flux_reaction",
                        "gwflow_state_obs_conc", "gwflow_state_conc", "gwflow_state_conc_mo", "gwflow_state_conc_yr"}) {
    EXPECT_TRUE(p.has(f)) << f;
  }
}

TEST(GwflowSolutes, ACellWhoseHeadIsAtItsBottomStartsWithoutMass) {
  GwProject p;
  p.set_switch("solute transport", 1);
  p.option("gwflow.solutes");
  // Sets the initial head of cell 7 to 83 m, exactly its bottom, so the cell holds no water: (83 -
  // 83) x area x yield = 0.
  p.edit("gwflow.input", "0.0 90.0 0.0 0.0", "0.0 83.0 0.0 0.0");
  p.run();
  EXPECT_FLOAT_EQ(gw_solute(1, 7).mass, 0.0f);
  // The concentration read from the file is kept although there is no mass to go with it.
  EXPECT_FLOAT_EQ(gw_solute(1, 7).conc, 2.5f);
}

TEST(GwflowSolutes, SaltIonsAndOtherConstituentsJoinTheListWithMineralsAndReactionGroups) {
  GwProject p;
  p.set_switch("solute transport", 1);
  // Only the presence of this file matters here; its text is a filler, and the names come from
  // declare_constituents.
  p.put("constituents.cs", "declared\n");
  p.put("gwflow.solutes", kSaltSolutes);
  p.put("gwflow.solutes.minerals", "minerals\n5\nheading\ncaco3\nsingle\n1.5\nmgco3\narray\n"
                                   "0 1 2 0\n3 4 5 6\n0 7 0 0\ncaso4\nsingle\n0.0\nmgso4\nsingle\n0.0\n"
                                   "nacl\nsingle\n0.25\n");
  p.put("cs_reactions", kReactions);
  declare_constituents({"so4", "ca"}, {"seo4", "seo3", "boron"});
  // Has to run after "cs_reactions" is written and before the set-up, which hands each cell the
  // rates of its reaction group.
  cs_reactions_read();
  p.run();
  const auto& c = gw_control;
  // The two built-in solutes, two salt ions and three other constituents make seven.
  ASSERT_EQ(c.n_solutes, 7);
  EXPECT_EQ(c.salt_flag, 1);
  EXPECT_EQ(c.cs_flag, 1);
  EXPECT_EQ(solute_name(3), "so4");
  EXPECT_EQ(solute_name(5), "seo4");
  EXPECT_FLOAT_EQ(gw_solute(7, 4).conc, 7.0f);
  EXPECT_TRUE(c.minerals_flag);
  EXPECT_EQ(c.n_minerals, 5);
  EXPECT_FLOAT_EQ(gw_minerals(1, 6), 1.5f);
  // The array of mgco3 holds each cell's own number at its position, so cell 6 must show 6.
  EXPECT_FLOAT_EQ(gw_minerals(2, 6), 6.0f);
  EXPECT_FLOAT_EQ(gw_minerals(5, 6), 0.25f);
  // Cell 4 at (2,2) is in reaction group 2: rows 1, 3, 4, 5, 6, 8 and 10 of column 2.
  const float rows[] = {2.1f, 2.3f, 2.4f, 2.5f, 2.6f, 2.8f, 2.10f};
  for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(gw_cs(4).rxn(i), rows[i - 1]) << i;
  EXPECT_FLOAT_EQ(gw_cs(1).rxn(1), 1.1f);
  // Counts the materials that are defined, not those present in the cell: cell 4 has 2 here
  // although only the first is on.
  EXPECT_EQ(gw_cs(4).nmat, 2);
  EXPECT_EQ(mat_on(1, 4), 1);
  EXPECT_FLOAT_EQ(mat_par2(1, 4), 0.1f);
  EXPECT_EQ(mat_on(2, 4), 0);
  // A material that is absent from a cell leaves its parameters there at 0, not at the 20.0 of the
  // material table.
  EXPECT_FLOAT_EQ(mat_par1(2, 4), 0.0f);
  EXPECT_EQ(mat_on(2, 6), 1);
  EXPECT_FLOAT_EQ(mat_par3(2, 7), 0.02f);
  for (const char* f : {"gwflow_balance_day_so4", "gwflow_balance_aa_boron"}) EXPECT_FALSE(p.has(f)) << f;
}

TEST(GwflowSolutes, ConstituentsAreLeftOutWithoutConstituentsCs) {
  GwProject p;
  p.set_switch("solute transport", 1);
  p.option("gwflow.solutes");
  // The catalog does hold so4, but without the file the set-up must not look at it, so only no3
  // and p remain.
  declare_constituents({"so4"}, {});
  p.run();
  EXPECT_EQ(gw_control.n_solutes, 2);
  EXPECT_EQ(gw_control.salt_flag, 0);
}

TEST(GwflowSolutes, MissingSoluteFileSwitchesSolutesOffWithARecordLine) {
  GwProject p;
  p.set_switch("solute transport", 1);
  p.run();
  // The switch was on, but the flag goes back to 0, so later code that tests the flag leaves the
  // unallocated solute tables alone.
  EXPECT_EQ(gw_control.solute_flag, 0);
  EXPECT_FALSE(gw_solute.allocated());
  EXPECT_NE(p.get("gwflow_record").find("\n           gwflow.solutes not found; solute transport not simulated\n"),
            std::string::npos);
  EXPECT_FALSE(p.has("gwflow_mass_rech"));
}

TEST(GwflowSolutes, SoluteNamesThatWouldLeaveTheProjectFolderAreRefused) {
  // Solute names become part of output file names, as in gwflow_balance_day_so4, so a slash, a
  // backslash or a step to the parent folder would move the file elsewhere. Each name gets a fresh
  // project.
  for (const char* name : {"../so4", "a/b", "..", "c:\\x"}) {
    GwProject p;
    p.set_switch("solute transport", 1);
    p.option("gwflow.solutes");
    p.put("constituents.cs", "declared\n");
    declare_constituents({name}, {});
    EXPECT_EQ(p.run_status(), 1) << name;
    EXPECT_NE(p.stop_message().find(std::string("constituents.cs: solute name \"") + name + "\""), std::string::npos)
        << p.stop_message();
    // The name must be refused before any file is opened under it.
    EXPECT_FALSE(p.has("gwflow_balance_day_" + std::string(name)));
  }
}

TEST(GwflowSolutes, FewerThanTheFiveMineralsOfTheSaltChemistryStopNamingTheLine) {
  GwProject p;
  p.set_switch("solute transport", 1);
  p.put("constituents.cs", "declared\n");
  // Ends after the concentrations: with only salt ions declared, the file has no reaction groups
  // or materials.
  p.put("gwflow.solutes",
        "gwflow.solutes\nheader\n2\n0.1\nsolute_parameters\n"
        "no3 1.0 0.0 0.0\np 1.0 0.0 0.0\nso4 1.0 0.0 0.0\nca 1.0 0.0 0.0\n"
        "initial_concentrations\nno3\nsingle\n1.0\np\nsingle\n1.0\nso4\nsingle\n1.0\nca\nsingle\n1.0\n");
  p.put("gwflow.solutes.minerals", "minerals\n2 minerals\nheading\n");
  declare_constituents({"so4", "ca"}, {});
  EXPECT_EQ(p.run_status(), 1);
  EXPECT_EQ(p.stop_message(),
            "gwflow.solutes.minerals line 2: the number of minerals 2 must be 5 or more (CaCO3, MgCO3, CaSO4, MgSO4, NaCl)");
}
