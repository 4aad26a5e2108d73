// Whole runs of examples/basic with one word of an input changed as a new user writes it: a word
// the reading rules take (a name that chooses nothing, a file the run's options never read, a
// switch or flag in another letter case) lets the run complete, with a note where the word
// differs from what is read; a word that names nothing stops naming the file, the line and the
// word; each class line of file.cio is read on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "e2e/run_support.h"

namespace {

struct WordEdit {
  const char* what;
  const char* file;
  // A token replaced (line, token, value) or a text replaced (from, to).
  int line, token;
  const char* value;
  const char* from;
  const char* to;
  bool stops;
  const char* message;  // part of the console (stops) or "diagnostics.out" (completes); "" for none
  const char* absent;   // a text "diagnostics.out" must not hold, or nullptr
};

// file.cio of basic: line 2 simulation, 3 basin, 4 climate, 5 connect, 8 routing units.
const WordEdit word_edits[] = {
    // The places of time.sim, object.cnt and codes.bsn choose nothing: those files are read under
    // their standard names before file.cio.
    {"object.cnt named otherwise in file.cio", "file.cio", 2, 5, "alt_object.cnt", nullptr, nullptr, false,
     "file.cio line 2: the object count file is named \"alt_object.cnt\", but \"object.cnt\" is read, under its "
     "standard name, before file.cio; the name given there is not used",
     nullptr},
    {"time.sim named otherwise in file.cio", "file.cio", 2, 2, "alt_time.sim", nullptr, nullptr, false,
     "file.cio line 2: the time control file is named \"alt_time.sim\", but \"time.sim\" is read", nullptr},
    {"codes.bsn named null in file.cio", "file.cio", 3, 2, "null", nullptr, nullptr, false,
     "file.cio line 3: the basin codes file is named \"null\", but \"codes.bsn\" is read, under its standard name",
     nullptr},
    // Files the run's options never read: a note when they are missing, not a stop.
    {"PET series list named while codes.bsn computes PET", "file.cio", 4, 4, "pet.cli", nullptr, nullptr, false,
     "file.cio line 4: the PET series list \"pet.cli\" is missing; it is not read, as codes.bsn's pet_method 0 "
     "computes PET",
     nullptr},
    {"channel connection file named while object.cnt counts no channels", "file.cio", 5, 9, "channel.con", nullptr,
     nullptr, false,
     "file.cio line 5: the channel connection file \"channel.con\" is missing; it is not read, as object.cnt counts "
     "no channel objects",
     nullptr},
    // Each class line is read on its own.
    {"file.cio climate line one name short", "file.cio", 0, 0, nullptr, "null            null            null\n",
     "null            null\n", true,
     "file.cio line 4: the line of class 3 (climate) gives 8 file names, but the class has 9 places (the atmospheric "
     "deposition file left out); give each place a name, or \"null\" for none, on the class's own line",
     nullptr},
    {"file.cio routing unit line without the delivery ratios", "file.cio", 0, 0, nullptr, "rout_unit.rtu   null",
     "rout_unit.rtu", false,
     "file.cio line 8: the line of class 7 (routing_unit) gives 3 file names of its 4 places; the routing unit "
     "delivery ratio database read \"null\" (the run does not read them)",
     nullptr},
    // One-letter y/n flags: the first letter in any letter case ("no" is "n"); a word whose first
    // letter is neither takes the field's "any other value" with a note, or stops where the
    // field knows only "y" and "n".
    {"cha_ob in capitals", "water_allocation.wro", 4, 5, "N", nullptr, nullptr, false, "", "cha_ob"},
    {"cha_ob Y", "water_allocation.wro", 4, 5, "Y", nullptr, nullptr, false, "", "cha_ob"},
    {"cha_ob written out", "water_allocation.wro", 4, 5, "no", nullptr, nullptr, false, "", "cha_ob"},
    {"cha_ob yes", "water_allocation.wro", 4, 5, "yes", nullptr, nullptr, false, "", "cha_ob"},
    {"cha_ob neither", "water_allocation.wro", 4, 5, "x", nullptr, nullptr, false,
     "water_allocation.wro line 4: water-allocation object farm_irr gives cha_ob \"x\", which is neither \"y\" nor "
     "\"n\", so it selects the run by the channel it takes water from alone",
     nullptr},
    {"compensation flag in capitals", "water_allocation.wro", 8, 15, "N", nullptr, nullptr, false, "", nullptr},
    {"compensation flag written out", "water_allocation.wro", 8, 15, "no", nullptr, nullptr, false, "", "comp"},
    {"compensation flag neither", "water_allocation.wro", 8, 15, "x", nullptr, nullptr, true,
     "water_allocation.wro line 8: demand 1 of farm_irr, source entry 1 gives comp \"x\", which is none of \"y\" "
     "and \"n\"",
     nullptr},
    {"outcome flag written out in lum.dtl", "lum.dtl", 12, 9, "yes", nullptr, nullptr, false, "", "outcome"},
    // Any outcome but "y" leaves the action not carried out: "x" reads as "n", counted.
    {"outcome flag neither in lum.dtl", "lum.dtl", 12, 9, "x", nullptr, nullptr, false,
     "lum.dtl line 12: decision table irr_dry_soil, action 1 gives the outcome of alternative 1 \"x\", which is "
     "neither \"y\" nor \"n\", so it selects \"n\": the action is not carried out for it",
     nullptr},
    {"print switch written out", "print.prt", 33, 4, "yes", nullptr, nullptr, false, "", "hru_wb"},
    {"print switch neither", "print.prt", 33, 4, "x", nullptr, nullptr, false,
     "print.prt line 33: row 23 (hru_wb) gives the yearly switch \"x\", which is neither \"y\" nor \"n\", so it "
     "selects the switch off",
     nullptr},
    {"sim in capitals in weather-sta.cli", "weather-sta.cli", 4, 5, "SIM", nullptr, nullptr, false, "", "SIM"},
    // Link words are checked whole before their 3-character fields hold them.
    {"hydrograph code one letter long", "hru.con", 0, 0, nullptr, "tot  1.0  aqu", "totl  1.0  aqu", true,
     "hru.con line 3: hru object hru_upland_w gives the hydrograph code of outflow link 1 \"totl\", which is none of "
     "\"tot\", \"rhg\", \"sur\", \"lat\", \"til\" and \"aqu\"",
     nullptr},
    {"recharge code one letter long", "hru.con", 0, 0, nullptr, "rhg  1.0", "rhgx  1.0", true,
     "hru.con line 3: hru object hru_upland_w gives the hydrograph code of outflow link 2 \"rhgx\"", nullptr},
    {"receiver type one letter long", "hru.con", 0, 0, nullptr, "vkc  1  tot", "vkcc  1  tot", true,
     "hru.con line 3: hru object hru_upland_w gives the receiver type of outflow link 1 \"vkcc\", which is none of",
     nullptr},
    {"receiver type in capitals", "hru.con", 0, 0, nullptr, "aqu  1  rhg", "AQU  1  rhg", true,
     "hru.con line 3: hru object hru_upland_w gives the receiver type of outflow link 2 \"AQU\", which is none of "
     "\"hru\", \"hlt\", \"ru\", \"aqu\", \"cha\", \"res\", \"exc\", \"dr\", \"out\" and \"vkc\" (letter case counts: "
     "write \"aqu\"); its water would be lost",
     nullptr},
};

TEST(InputWords, EachWordIsTakenNotedOrStopsAsItsRuleSays) {
  for (const WordEdit& m : word_edits) {
    SCOPED_TRACE(std::string(m.what) + " (" + m.file + ")");
    e2e::ProjectRun p("examples/basic");
    std::string text = p.file(m.file);
    if (m.value != nullptr) text = e2e::with_token(text, m.line, m.token, m.value);
    if (m.from != nullptr) {
      const auto at = text.find(m.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, std::string(m.from).size(), m.to);
    }
    p.write_file(m.file, text);
    const int status = p.run();
    EXPECT_EQ(status != 0, m.stops) << p.console();
    EXPECT_EQ(p.has_file("success.fin"), !m.stops);
    if (m.stops) {
      EXPECT_NE(p.console().find(m.message), std::string::npos) << p.console();
      continue;
    }
    const std::string diag = p.file("diagnostics.out");
    if (*m.message != '\0') {
      EXPECT_NE(diag.find(m.message), std::string::npos) << diag;
    }
    if (m.absent != nullptr) {
      EXPECT_EQ(diag.find(m.absent), std::string::npos) << diag;
    }
  }
}

// A word in another letter case, a y/n flag written out, or a name in a place that chooses
// nothing, leaves every table as the example as given writes it.
TEST(InputWords, WordsInOtherLetterCasesGiveTheSameTables) {
  e2e::ProjectRun base("examples/basic");
  ASSERT_EQ(base.run(), 0) << base.console();
  struct Variant {
    const char* file;
    int line, token;
    const char* value;
  } variants[] = {
      {"weather-sta.cli", 4, 5, "SIM"},       {"weather-sta.cli", 3, 3, "Sim"},
      {"water_allocation.wro", 4, 5, "N"},    {"water_allocation.wro", 8, 15, "N"},
      {"lum.dtl", 12, 9, "Y"},                {"file.cio", 2, 5, "alt_object.cnt"},
      {"water_allocation.wro", 4, 5, "no"},   {"water_allocation.wro", 8, 15, "no"},
      {"lum.dtl", 12, 9, "yes"},              {"print.prt", 33, 4, "yes"},
      {"file.cio", 4, 4, "NULL"},
  };
  // The run's clock aside, as the example comparison has it.
  const std::regex clock("Time  *[0-9]*: *[0-9]*: *[0-9]*|[0-9]*/[0-9]*/[0-9]{4} Time");
  for (const Variant& v : variants) {
    SCOPED_TRACE(std::string(v.file) + " " + v.value);
    e2e::ProjectRun p("examples/basic");
    p.write_file(v.file, e2e::with_token(p.file(v.file), v.line, v.token, v.value));
    ASSERT_EQ(p.run(), 0) << p.console();
    int compared = 0;
    for (const auto& e : std::filesystem::directory_iterator(base.dir())) {
      const std::string name = e.path().filename().string();
      if (name == v.file || name == "diagnostics.out" || !p.has_file(name)) continue;
      const std::string ext = e.path().extension().string();
      if (ext != ".txt" && ext != ".csv") continue;
      EXPECT_EQ(std::regex_replace(p.file(name), clock, "T"), std::regex_replace(base.file(name), clock, "T"))
          << name;
      ++compared;
    }
    EXPECT_GT(compared, 10);
  }
}

}  // namespace
