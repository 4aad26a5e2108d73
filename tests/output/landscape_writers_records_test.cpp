// The operators of the landscape balance records: which fields are summed, averaged, carried
// or dropped by each.
#include <gtest/gtest.h>

#include "output/landscape/landscape_output_module.h"

namespace {

namespace lo = landscape_output_module;

// Gives every field its own value, base plus position, so a field handled under a neighbour's rule
// is noticed. With base 10, field 12 (cn) holds 22.
lo::LANDSCAPE_WB_RECORD wb_filled(float base) {
  auto f = lo::fields(lo::LANDSCAPE_WB_RECORD{});
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = base + static_cast<float>(i);
  return lo::record<lo::LANDSCAPE_WB_RECORD>(f);
}
lo::LANDSCAPE_PW_RECORD pw_filled(float base) {
  auto f = lo::fields(lo::LANDSCAPE_PW_RECORD{});
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = base + static_cast<float>(i);
  return lo::record<lo::LANDSCAPE_PW_RECORD>(f);
}

// The tests and writers address fields by position, so a field added or moved shifts the indices
// used below and the length of each printed line.
TEST(LandscapeRecords, FieldCountsAreThoseOfTheTables) {
  EXPECT_EQ(lo::field_count<lo::LANDSCAPE_WB_RECORD>, 43);
  EXPECT_EQ(lo::field_count<lo::LANDSCAPE_NB_RECORD>, 19);
  EXPECT_EQ(lo::field_count<lo::LANDSCAPE_LS_RECORD>, 12);
  EXPECT_EQ(lo::field_count<lo::LANDSCAPE_PW_RECORD>, 25);
  EXPECT_EQ(lo::field_count<lo::HRU_SOILCARB_RECORD>, 15);
  EXPECT_EQ(lo::field_count<lo::HRU_RESCARB_RECORD>, 4);
  EXPECT_EQ(lo::field_count<lo::HRU_PLCARB_RECORD>, 5);
  EXPECT_EQ(lo::field_count<lo::HRU_SCF_RECORD>, 13);
}

TEST(LandscapeRecords, WaterBalanceAddKeepsTheLeftOperandsStartAndEnd) {
  // The bases are far apart, so the source of a field is plain: sw_init is 113 in the left operand
  // and 14 in the right.
  const auto a = wb_filled(100.0f), b = wb_filled(1.0f);
  const auto s = lo::lswb_rec_add(a, b);
  EXPECT_EQ(s.precip, a.precip + b.precip);
  EXPECT_EQ(s.sw_ave, a.sw_ave + b.sw_ave);
  EXPECT_EQ(s.sw_init, a.sw_init);
  EXPECT_EQ(s.sno_final, a.sno_final);
  // A zeroed sum on the left never picks up start and end storage from the days added to it; those
  // four must be set on their own.
  const auto z = lo::lswb_rec_add(lo::LANDSCAPE_WB_RECORD{}, b);
  EXPECT_EQ(z.precip, b.precip);
  EXPECT_EQ(z.sw_init + z.sw_final + z.sno_init + z.sno_final, 0.0f);
}

// Field by field: which ones a divide or a multiply by 2 changes.
TEST(LandscapeRecords, WaterBalanceDividesAndMultiplyByKind) {
  const auto r = wb_filled(10.0f);
  // The two divides complement each other: the state divide touches only the means, the flux
  // divide everything else. Used one after the other they divide each field once, but the flux
  // divide also clears the start and end values.
  const auto st = lo::lswb_rec_div_state(r, 2.0f);
  const auto fl = lo::lswb_rec_div_flux(r, 2.0f);
  // A factor of 1 leaves ordinary fields as they are, so the only change seen is the clearing of
  // the four start and end fields.
  const auto mu = lo::lswb_rec_mul(r, 1.0f);
  const auto fr = lo::fields(r), fst = lo::fields(st), ffl = lo::fields(fl), fmu = lo::fields(mu);
  for (int i = 0; i < 43; ++i) {
    // cn, sw_ave, sw_300, snopack, wet_stor and the three lag stores (lagsurf, laglatq, lagsatex,
    // the stores at the end of each day) are means.
    const bool mean = i == 12 || i == 15 || i == 16 || i == 19 || i == 41 || i == 36 || i == 37 || i == 38;
    const bool start_end = i == 13 || i == 14 || i == 17 || i == 18;
    const auto k = static_cast<std::size_t>(i);
    EXPECT_EQ(fst[k], mean ? fr[k] / 2.0f : fr[k]) << "state divide, field " << i + 1;
    EXPECT_EQ(ffl[k], start_end ? 0.0f : (mean ? fr[k] : fr[k] / 2.0f)) << "flux divide, field " << i + 1;
    EXPECT_EQ(fmu[k], start_end ? 0.0f : fr[k]) << "multiply by 1, field " << i + 1;
  }
}

TEST(LandscapeRecords, StrssIsDividedOnceLikeTheOtherStresses) {
  // A base of 8 keeps all fields above zero, so a halved or cleared field always differs from its
  // input.
  const auto r = pw_filled(8.0f);
  const auto both = lo::lspw_rec_div_flux(lo::lspw_rec_div_state(r, 2.0f), 2.0f);
  EXPECT_EQ(both.strss, r.strss / 2.0f);
  EXPECT_EQ(both.strsw, r.strsw / 2.0f);
  EXPECT_EQ(both.lai, r.lai / 2.0f);
  EXPECT_EQ(lo::lspw_rec_div_state(r, 2.0f).strss, r.strss);
  // Each operator clears these four fields, even though the inputs are not zero.
  for (const auto& x : {lo::lspw_rec_add(r, r), lo::lspw_rec_mul(r, 3.0f), lo::lspw_rec_div_state(r, 2.0f),
                        lo::lspw_rec_div_flux(r, 2.0f)})
    EXPECT_EQ(x.lai_max + x.bm_max + x.bm_grow + x.c_gro, 0.0f);
}

TEST(LandscapeRecords, PlainRecordsScaleEveryField) {
  lo::LANDSCAPE_NB_RECORD n;
  n.fertn = 4.0f;
  n.gwsoilp = 6.0f;
  // Here no field has a kind of its own: gwsoilp goes 6 + 6 = 12, then 12 / 4 = 3.
  const auto s = lo::lsnb_rec_add(n, n);
  EXPECT_EQ(s.fertn, 8.0f);
  EXPECT_EQ(lo::lsnb_rec_div(s, 4.0f).gwsoilp, 3.0f);
  lo::LANDSCAPE_LS_RECORD l;
  l.satexn = 2.0f;
  EXPECT_EQ(lo::lsls_rec_mul(l, 0.5f).satexn, 1.0f);
  lo::WATER_BODY_BALANCE w{30.0f, 60.0f, 90.0f, 3.0f};
  // Averaging over an area of 30 turns the area into 30 / 30 = 1 while precip comes out as 60; the
  // plain divide below gives seep 3 / 3 = 1.
  const auto avg = lo::wbody_bal_area_avg(w, 30.0f);
  EXPECT_EQ(avg.area, 1.0f);
  EXPECT_EQ(avg.precip, 60.0f);
  EXPECT_EQ(lo::wbody_bal_div(w, 3.0f).seep, 1.0f);
}

}  // namespace
