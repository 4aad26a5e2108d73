#include "hru/curve_number.h"

#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/landuse_db.h"
#include "input/soil_db.h"
#include "platform/numeric_routines.h"

namespace {

// Curve numbers outside this range give a zero or negative retention or the logarithm of a
// non-positive number; the retention and the curve are derived from the nearest bound, while the
// HRU keeps the curve number it was given.
constexpr float cn_lowest = 1.0f;
constexpr float cn_highest = 99.0f;

}  // namespace

void cn2_retention_update(float& cnn, int j) {
  using namespace hru_module;
  const float cn = std::clamp(cnn, cn_lowest, cn_highest);
  const float c2 = 100.0f - cn;
  cn2(j) = cnn;

  // Dry-condition curve number and the retention of the driest soil (mm).
  float cn1 = cn - 20.0f * c2 / (std::exp(2.533f - 0.0636f * c2) + c2);
  cn1 = std::max(cn1, 0.4f * cn);
  const float smx = 254.0f * (100.0f / cn1 - 1.0f);
  cn_retention(j) = smx;

  // Wet-condition curve number and its share of the driest retention.
  const float cn3 = cn * std::exp(0.006729f * c2);
  const float s3 = 254.0f * (100.0f / cn3 - 1.0f);
  const float r3 = 1.0f - s3 / smx;
  const float rmax = 1.0f - 2.54f / smx;

  const auto& sol = soil_module::soil(j);
  float x3 = sol.sumfc + (sol.sumul - sol.sumfc) * hru(j).cn3_swf;
  if (x3 < 0.0f) x3 = 10.0f;
  x3 = std::min(sol.sumul - 0.05f, std::max(0.05f, x3));
  scurve_coefficients(r3, rmax, x3, sol.sumul, cn_shape(1, j), cn_shape(2, j));
}

void mgt_cn2_update(int j) {
  using namespace hru_module;
  const int lu = hru(j).land_use_mgt;
  if (!db_module::lum_links.in_bounds(lu)) return;
  const int icn = db_module::lum_links(lu).cn_lu;
  const int isol = hru(j).db.soil;
  if (db_module::cn_table_db.in_bounds(icn) && db_module::soildb.in_bounds(isol)) {
    const auto& row = db_module::cn_table_db(icn);
    const auto& grp = db_module::soildb(isol).hydgrp;
    if (grp == "A") cn2(j) = row.cn[0];
    else if (grp == "B") cn2(j) = row.cn[1];
    else if (grp == "C") cn2(j) = row.cn[2];
    else if (grp == "D") cn2(j) = row.cn[3];
  }
  cn2_retention_update(cn2(j), j);
}

void hru_cn2_init_all() {
  for (int j = 1; j <= hru_module::hru.ubound(); ++j) mgt_cn2_update(j);
}
