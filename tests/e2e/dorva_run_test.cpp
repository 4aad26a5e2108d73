// Whole run of the example with the DORVA export switched on: the ten files of the set with
// their layouts, and every other output as without the export.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

// codes.bsn of the example with its sixth code (the DORVA switch) set to `dorva`.
std::string dorva_codes_bsn(const std::string& text, int dorva) {
  auto lines = test_support::lines_of(text);
  std::istringstream in(lines[2]);
  std::vector<std::string> w;
  std::string word;
  while (in >> word) w.push_back(word);
  w[5] = std::to_string(dorva);
  std::string out = lines[0] + "\n" + lines[1] + "\n";
  for (const auto& v : w) out += v + " ";
  return out + "\n";
}

std::vector<std::string> dorva_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string word;
  while (in >> word) w.push_back(word);
  return w;
}

TEST(DorvaRun, TheSetDescribesTheExampleAndLeavesTheOtherOutputsAlone) {
  e2e::ProjectRun plain("examples/basic");
  ASSERT_EQ(plain.run(), 0) << plain.console();
  e2e::ProjectRun run("examples/basic");
  run.write_file("codes.bsn", dorva_codes_bsn(run.file("codes.bsn"), 1));
  ASSERT_EQ(run.run(), 0) << run.console();
  ASSERT_TRUE(run.has_file("success.fin"));

  for (const char* name : {"hru_wb_aa.txt", "channel_sd_aa.txt", "basin_wb_aa.txt", "reservoir_aa.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run.file(name), plain.file(name));
  }

  const auto cio = test_support::lines_of(run.file("DORVA/file_cio.drv"));
  ASSERT_EQ(cio.size(), 11u);
  EXPECT_EQ(cio[0], " DORVA file.cio");
  const char* labels[] = {"BASIN", "CLIMATE", "CONNECT", "CHANNEL", "RESERVOIR", "ROUT_UNIT",
                          "HRU", "RECALL", "AQUIFER", "LS_UNIT"};
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(dorva_words(cio[k + 1])[0], labels[k]);
  EXPECT_EQ(dorva_words(cio[3]).size(), 1u + 7u);
  EXPECT_EQ(dorva_words(cio[7]), (std::vector<std::string>{"HRU", "hru_dat.drv", "hru_exco.drv", "hru_wet.drv",
                                                           "hru_bmp.drv", "hru_dr.drv"}));

  struct Layout {
    const char* file;
    int count;          // the count line, -1 none
    bool units;         // the units header line
    std::size_t lines;  // data lines
    std::size_t words;  // words of each data line
  };
  // The example: two stations, four HRUs of which one (the paddy) has a wetland, three chandeg
  // channels, one aquifer, one reservoir.
  const Layout layouts[] = {
      {"precip.drv", 2, true, 2, 4},   {"hru_dat.drv", 4, true, 4, 7},   {"hru_exco.drv", 4, true, 24, 0},
      {"hru_wet.drv", 1, true, 1, 5},  {"chan_dat.drv", -1, false, 3, 24}, {"chan_dr.drv", 3, true, 3, 10},
      {"aqu_dr.drv", 1, true, 1, 9},   {"res_dat.drv", 1, true, 1, 6},    {"res_dr.drv", 1, true, 1, 10},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.file);
    ASSERT_TRUE(run.has_file(std::string("DORVA/") + l.file));
    const auto lines = test_support::lines_of(run.file(std::string("DORVA/") + l.file));
    std::size_t at = 0;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(test_support::rtrim(lines[at++]), " basic_example");
    if (l.count >= 0) {
      EXPECT_EQ(lines[at++], " " + std::to_string(l.count));
    }
    EXPECT_EQ(lines[at++], "  OUTPUT NAMES - TOLM");
    if (l.units) {
      EXPECT_EQ(lines[at++], "  OUTPUT UNITS - TOLM");
    }
    ASSERT_EQ(lines.size(), at + l.lines);
    for (std::size_t k = at; k < lines.size() && l.words > 0; ++k)
      EXPECT_EQ(dorva_words(lines[k]).size(), l.words) << lines[k];
  }

  // Per HRU a line with its number, then one line of eight values per outflow kind; the water
  // yield's share of precipitation lies between 0 and 1.
  const auto exco = test_support::lines_of(run.file("DORVA/hru_exco.drv"));
  for (int h = 0; h < 4; ++h) {
    const std::size_t at = 4 + static_cast<std::size_t>(h) * 6;
    EXPECT_EQ(exco[at], " " + std::to_string(h + 1));
    for (std::size_t j = 1; j <= 5; ++j) EXPECT_EQ(dorva_words(exco[at + j]).size(), 8u);
    const double wyld = std::stod(dorva_words(exco[at + 1])[0]);
    EXPECT_GT(wyld, 0.0);
    EXPECT_LT(wyld, 1.0);
  }
  // The channels' fixed ratios are 1 and the computed nitrate and soluble-P ratios finite.
  for (const auto& l : test_support::lines_of(run.file("DORVA/chan_dr.drv"))) {
    const auto w = dorva_words(l);
    if (w.size() != 10) continue;
    for (std::size_t k : {2u, 3u, 4u, 5u, 8u, 9u}) EXPECT_EQ(std::stod(w[k]), 1.0) << l;
    EXPECT_GE(std::stod(w[6]), 0.0) << l;
  }
  EXPECT_EQ(dorva_words(test_support::lines_of(run.file("DORVA/res_dat.drv"))[4])[1], "hyd_pond");
}

}  // namespace
