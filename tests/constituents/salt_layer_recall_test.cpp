// A soil layer's morning chemistry takes its last solve's results only while every input of its
// chemistry is that solve's, bit for bit: the ions, the minerals, the layer's thickness, bulk
// density and water, the HRU's area, and the exchanger's masses and material. A layer whose input
// moved by one bit is solved again, and a layer that takes its last solve ends as a solve of its
// input would leave it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "constituents/salt_chem.h"
#include "constituents/salt_module.h"
#include "constituents/salt_support.h"

namespace {

using salt_test::layer;

// One hectare, one layer of 100 mm at bulk density 1.5 holding 30 mm of water, with an exchanger,
// a little gypsum and calcite, and the eight ions of an irrigated soil's water (kg/ha). Days of
// the same water bring the layer to ions, minerals and an exchanger that its solve leaves as they
// are; the layer then takes its last solve. Returns whether it did within 200 days.
bool recall_layer_at_rest() {
  salt_test::salt_list();
  salt_test::one_hru({salt_test::Layer{}});
  const float ions[8] = {60.f, 25.f, 6.f, 20.f, 2.f, 30.f, 0.3f, 9.f};
  for (int i = 0; i < 8; ++i) layer(1).salt(i + 1) = ions[i];
  layer(1).salt_min(1) = 0.2f;  // calcite
  layer(1).salt_min(3) = 0.5f;  // gypsum
  const long long recalled = salt_module::salt_layer_solves_recalled;
  for (int day = 1; day <= 200; ++day) {
    hru_salt_soil_chem(1);
    if (salt_module::salt_layer_solves_recalled > recalled) return true;
  }
  return false;
}

// Each input of the layer's chemistry, moved by `f`.
struct RecallInput {
  std::string what;
  std::function<void(const std::function<float(float)>&, const std::function<double(double)>&)> move;
};

std::vector<RecallInput> recall_inputs() {
  std::vector<RecallInput> v;
  for (int i = 1; i <= 8; ++i)
    v.push_back({"ion " + std::to_string(i), [i](auto& f, auto&) { layer(1).salt(i) = f(layer(1).salt(i)); }});
  for (int m = 1; m <= 5; ++m)
    v.push_back(
        {"mineral " + std::to_string(m), [m](auto& f, auto&) { layer(1).salt_min(m) = f(layer(1).salt_min(m)); }});
  const auto phys = []() -> soil_module::SOIL_PHYSICAL_PROPERTIES& { return soil_module::soil(1).phys(1); };
  v.push_back({"thickness", [phys](auto& f, auto&) { phys().thick = f(phys().thick); }});
  v.push_back({"bulk density", [phys](auto& f, auto&) { phys().bd = f(phys().bd); }});
  v.push_back({"water", [phys](auto& f, auto&) { phys().st = f(phys().st); }});
  v.push_back({"area", [](auto& f, auto&) { hru_module::hru(1).area_ha = f(hru_module::hru(1).area_ha); }});
  for (int n = 0; n < 4; ++n)
    v.push_back({"exchanger mass " + std::to_string(n + 1), [n](auto&, auto& g) {
                   auto& ex = salt_module::hru_salt_exchanger(1)(1);
                   ex.mass[n] = g(ex.mass[n]);
                 }});
  v.push_back({"exchanger material", [](auto&, auto& g) {
                 auto& ex = salt_module::hru_salt_exchanger(1)(1);
                 ex.material = g(ex.material);
               }});
  return v;
}

// What the chemistry leaves: the bits of the layer's ions, concentrations and minerals, of the
// exchanger's masses and of the day's dissolution.
std::vector<std::uint64_t> recall_layer_state() {
  std::vector<std::uint64_t> s;
  for (int i = 1; i <= 8; ++i) s.push_back(std::bit_cast<std::uint32_t>(layer(1).salt(i)));
  for (int i = 1; i <= 8; ++i) s.push_back(std::bit_cast<std::uint32_t>(layer(1).salt_conc(i)));
  for (int m = 1; m <= 5; ++m) s.push_back(std::bit_cast<std::uint32_t>(layer(1).salt_min(m)));
  for (double x : salt_module::hru_salt_exchanger(1)(1).mass) s.push_back(std::bit_cast<std::uint64_t>(x));
  s.push_back(std::bit_cast<std::uint32_t>(hru_cs_module::hru_salt_bal(1)(1).dssl));
  return s;
}

}  // namespace

// At rest, the same input takes the last solve; each input moved by one bit (to the next value
// up; from +0 the least subnormal) is solved again.
TEST(SaltLayerRecall, EachInputMovedByOneBitIsSolvedAgain) {
  ASSERT_TRUE(recall_layer_at_rest());
  long long recalled = salt_module::salt_layer_solves_recalled;
  hru_salt_soil_chem(1);
  EXPECT_EQ(salt_module::salt_layer_solves_recalled, recalled + 1) << "the same input takes the last solve";
  const auto up = [](float x) { return std::nextafter(x, std::numeric_limits<float>::infinity()); };
  const auto up64 = [](double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); };
  const std::size_t n = recall_inputs().size();
  EXPECT_EQ(n, 22u);
  for (std::size_t k = 0; k < n; ++k) {
    ASSERT_TRUE(recall_layer_at_rest());
    const RecallInput in = recall_inputs()[k];
    SCOPED_TRACE(in.what);
    in.move(up, up64);
    recalled = salt_module::salt_layer_solves_recalled;
    hru_salt_soil_chem(1);
    EXPECT_EQ(salt_module::salt_layer_solves_recalled, recalled) << "solved again";
  }
  reset_all_modules();
}

// A layer at rest takes its last solve with the bits a solve of its input leaves (every layer
// solved), and so does a layer one of whose inputs moved by a tenth (a mineral at +0 to 0.01 %):
// then the layer is solved.
TEST(SaltLayerRecall, TheLastSolveLeavesWhatASolveOfTheSameInputLeaves) {
  const auto tenth = [](float x) { return x == 0.0f ? 0.01f : x * 1.1f; };
  const auto tenth64 = [](double x) { return x == 0.0 ? 0.01 : x * 1.1; };
  std::vector<RecallInput> cases = {{"the same input", [](auto&, auto&) {}}};
  const std::size_t n = recall_inputs().size();
  for (std::size_t k = 0; k < n; ++k) cases.push_back(recall_inputs()[k]);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    ASSERT_TRUE(recall_layer_at_rest());
    const RecallInput c = k == 0 ? cases[0] : recall_inputs()[k - 1];
    SCOPED_TRACE(c.what);
    c.move(tenth, tenth64);
    const auto cs = layer(1);
    const auto ex = salt_module::hru_salt_exchanger(1)(1);
    const long long recalled = salt_module::salt_layer_solves_recalled;
    hru_salt_soil_chem(1);
    EXPECT_EQ(salt_module::salt_layer_solves_recalled, recalled + (k == 0 ? 1 : 0));
    const auto kept = recall_layer_state();
    layer(1) = cs;
    salt_module::hru_salt_exchanger(1)(1) = ex;
    salt_module::salt_solve_every_layer = true;
    hru_salt_soil_chem(1);
    salt_module::salt_solve_every_layer = false;
    EXPECT_EQ(kept, recall_layer_state());
  }
  reset_all_modules();
}
