// "nutrients.res": the settling rates are multiplied by theta_n^(T - 20) and theta_p^(T - 20),
// so a theta of 0 or below (an infinite or undefined factor below 20 degrees) stops the read
// naming the file, the line and the record.
#include <gtest/gtest.h>

#include <string>

#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/res_nut_salt_read.h"
#include "input/reservoir_db.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class NutrientTheta : public input_test::ProjectDir {};

const char* const kNutrientHead =
    "nutrients.res\n"
    "name mid_start mid_end nsetlr1 nsetlr2 psetlr1 psetlr2 chlar seccir theta_n theta_p conc_nmin conc_pmin\n"
    "ok 5 10 36.5 5.5 10 10 1 1 1.08 1.08 0.1 0.01\n";

TEST_F(NutrientTheta, ThetaNotAboveZeroStopsNamingFileLineAndRecord) {
  struct Case {
    const char* thetas;   // theta_n theta_p of the record on line 4
    const char* message;  // empty: accepted
  };
  for (const Case c : {Case{"1.08 1.08", ""}, Case{"0.5 1", ""}, Case{"0.001 2.5", ""},
                       Case{"0 1.08", "nutrients.res line 4: theta_n 0.000000 of record bad must be above 0"},
                       Case{"1.08 -1.05", "nutrients.res line 4: theta_p -1.050000 of record bad must be above 0"},
                       Case{"-0.0 0", "nutrients.res line 4: theta_n -0.000000 of record bad must be above 0"}}) {
    SCOPED_TRACE(c.thetas);
    put("nutrients.res", std::string(kNutrientHead) + "bad 5 10 5.5 5.5 10 10 1 1 " + c.thetas + " 0.1 0.01\n");
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status([] { res_nutrient_read(); });
    const std::string out = testing::internal::GetCapturedStdout();
    if (*c.message) {
      EXPECT_EQ(status, 1);
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    } else {
      EXPECT_EQ(status, -1) << out;
      ASSERT_EQ(database_counts.nutrients_res_count, 2);
      EXPECT_FLOAT_EQ(db::res_nut(1).nsetlr1, 0.1f);  // m per year to m per day
      EXPECT_GT(db::res_nut(2).theta_n, 0.f);
    }
  }
}

// A theta that does not read stops the run; a last record cut short by the end of the file stops
// naming the values it gives of its 13 and the first missing one.
TEST_F(NutrientTheta, UnreadAndCutShortThetas) {
  put("nutrients.res", std::string(kNutrientHead) + "bad 5 10 5.5 5.5 10 10 1 1 x 1.08 0.1 0.01\n");
  input_test::reader_returns_or_stops_with(
      [] { res_nutrient_read(); }, "file \"nutrients.res\", line 4: cannot read \"x\" as a real number (field 10)");

  put("nutrients.res", std::string(kNutrientHead) + "cut 5 10 5.5 5.5 10 10 1 1 -1");
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { res_nutrient_read(); }), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("nutrients.res line 4: the file ends inside this record: it holds 10 of its 13 values; value "
                     "11 is missing"),
            std::string::npos)
      << out;

  put("nutrients.res", std::string(kNutrientHead) + "short 5 10 5.5\n");
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { res_nutrient_read(); },
      "nutrients.res line 4: the file ends inside this record: it holds 4 of its 13 values; value 5 is missing"));
}

}  // namespace
