// Whole runs whose codes.bsn or parameters.bsn ends before the last fields of its one record: the
// fields after the last value given keep their defaults, and the run says so on the console and
// in "diagnostics.out", naming the file, the line and the fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "e2e/run_support.h"

namespace {

// The tables a run wrote (every file but its inputs and its logs), with the run's clock aside.
std::map<std::string, std::string> written_tables(const e2e::ProjectRun& p, const std::set<std::string>& inputs) {
  static const std::set<std::string> logs = {"simulation.out", "diagnostics.out", "success.fin"};
  static const std::regex clock(R"([0-9]+/[0-9]+/[0-9]{4} +Time +[0-9]+: *[0-9]+: *[0-9]+)");
  std::map<std::string, std::string> tables;
  for (const auto& e : std::filesystem::directory_iterator(p.dir())) {
    const std::string name = e.path().filename().string();
    if (inputs.count(name) || logs.count(name) || !e.is_regular_file()) continue;
    tables[name] = std::regex_replace(p.file(name), clock, "clock");
  }
  return tables;
}

std::set<std::string> files_in(const e2e::ProjectRun& p) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(p.dir())) names.insert(e.path().filename().string());
  return names;
}

// parameters.bsn of the basic example ends with the integers 2 and 5, the values the two fields
// keep without them (the buffer days are set to 2 at set-up, five draws per hundred advance the
// weather streams): the record of the 42 reals alone writes the same tables as the whole record.
TEST(RecordEndsEarly, BasinParametersWithoutTheirTwoIntegersKeepTheirDefaults) {
  e2e::ProjectRun whole("examples/basic");
  const std::set<std::string> inputs = files_in(whole);
  ASSERT_EQ(whole.run(), 0) << whole.console();

  e2e::ProjectRun cut("examples/basic");
  cut.replace("parameters.bsn", " 400.000 2 5", " 400.000");
  ASSERT_EQ(cut.run(), 0) << cut.console();
  EXPECT_TRUE(cut.has_file("success.fin"));
  const std::string note =
      "parameters.bsn line 3: the file ends after 42 of the 44 values of its record of basin parameters; the fields "
      "after the last value given, subday_days, rand_cycle_factor, keep their defaults";
  EXPECT_NE(cut.console().find(note), std::string::npos) << cut.console();
  EXPECT_NE(cut.file("diagnostics.out").find(note), std::string::npos) << cut.file("diagnostics.out");
  EXPECT_NE(cut.console().find(" 1 input file is empty or ends before all it may hold"), std::string::npos)
      << cut.console();
  EXPECT_EQ(whole.console().find("the file ends after"), std::string::npos) << whole.console();

  const auto expected = written_tables(whole, inputs);
  const auto got = written_tables(cut, inputs);
  ASSERT_FALSE(expected.empty());
  for (const auto& [name, text] : expected) {
    const auto it = got.find(name);
    ASSERT_NE(it, got.end()) << name;
    EXPECT_EQ(it->second, text) << name;
  }
  EXPECT_EQ(got.size(), expected.size());
}

// Without its last code, codes.bsn of the coupled example leaves the KARSTEL coupling at its
// default (off): the run goes on without the groundwater model, and says which code it was.
TEST(RecordEndsEarly, CodesWithoutTheLastCodeNameTheCodeThatKeepsItsDefault) {
  e2e::ProjectRun p("examples/coupled");
  p.replace("codes.bsn", "0        1\n", "0\n");
  ASSERT_EQ(p.run(), 0) << p.console();
  const std::string note =
      "codes.bsn line 3: the file ends after 25 of the 26 values of its record of method codes; the last field, "
      "karstel_coupling, keeps its default";
  EXPECT_NE(p.console().find(note), std::string::npos) << p.console();
  EXPECT_NE(p.file("diagnostics.out").find(note), std::string::npos) << p.file("diagnostics.out");
}

// A record cut in the middle of its line: every field after the cut is named.
TEST(RecordEndsEarly, CodesCutAfterTheirMethodCodesNameEveryCodeAfterTheCut) {
  e2e::ProjectRun p("examples/basic");
  const std::string codes = p.file("codes.bsn");
  const auto last = codes.rfind('\n', codes.size() - 2);
  ASSERT_NE(last, std::string::npos);
  // The title, the header, and of the record the two names and the first three codes.
  std::string record = codes.substr(last + 1);
  std::string kept;
  int words = 0;
  for (std::size_t k = 0; k < record.size() && words < 5; ++k) {
    kept.push_back(record[k]);
    if (record[k] != ' ' && (k + 1 == record.size() || record[k + 1] == ' ')) ++words;
  }
  p.write_file("codes.bsn", codes.substr(0, last + 1) + kept + "\n");
  ASSERT_EQ(p.run(), 0) << p.console();
  EXPECT_NE(p.console().find("codes.bsn line 3: the file ends after 5 of the 26 values of its record of method codes; "
                             "the fields after the last value given, dorva_export, spare_07,"),
            std::string::npos)
      << p.console();
  EXPECT_NE(p.console().find("channel_routing, gwflow_on, karstel_coupling, keep their defaults"), std::string::npos)
      << p.console();
}

}  // namespace
