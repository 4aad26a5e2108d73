// The per-species mass budget of every transport step: change of stored mass, run totals, the
// step and run discrepancies, one budget line per step and the mass crossing layer boundaries;
// and the budget report at the end of a flow step.
#include "kv4n/kv4n_budget.h"

#include <cmath>
#include <string>
#include <string_view>

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

// Percentage difference of B from A relative to their mean, so 90 and 110 give 20. A zero sum
// returns 0 instead of dividing by zero.
float discrepancy(float A, float B) { return A + B == 0.0f ? 0.0f : 100.0f * (B - A) / (0.5f * (A + B)); }

}  // namespace

// Closes the step for species ISPEC. The source, sink and dispersion terms must already be in
// MASSIO, and it must run once per species and step, because it adds the step's terms to the
// running totals.
void KV4N_STEP_BUDGET() {
  const auto& c = kv::kv4n_control;
  const auto& a = kv::kv4n_arrays;
  const auto& clk = kv::kv4n_clock;
  auto& b = kv::kv4n_budget;
  const int s = clk.ISPEC, NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const bool vst = kv::pkg(kv::VST);
  // Slots 4 to 6 still hold the mass at the end of the previous step, so they are read before
  // being overwritten below.
  const float MPREV = b.MASSTOT(4, s) + b.MASSTOT(5, s) + b.MASSTOT(6, s);
  b.MASS0 = b.MASSTOT(1, s) + b.MASSTOT(2, s) + b.MASSTOT(3, s);
  const int mobile = c.MOBILE(s);
  const int* st = &a.ICSTAT(1, s);
  const float* conc = &a.CONC(1, s);
  const float* cs = &a.CSTART(1, s);
  const float* rf = &a.RFAC(1, s);
  const float* poros = a.POROS.data();
  const float* thk = a.THKCUR.data();
  const float* dz = a.DZ.data();
  float t19[2] = {0, 0}, t20[2] = {0, 0}, t21[2] = {0, 0};
  int n = 0;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i) {
      const float dc = gb::DELC(i);
      // The node index advances in the loop header, so that skipping a cell keeps it in step with
      // j.
      for (int j = 1; j <= NCOL; ++j, ++n) {
        if (st[n] <= 0) continue;
        float G;
        // With variable saturation the water content changes as well, so the products are
        // differenced: for a volume of 100, concentration rising from 2 to 3 while water falls
        // from 0.2 to 0.1 gives -10, a loss.
        if (!vst)
          G = gb::DELR(j) * dc * (conc[n] - cs[n]) * poros[n] * thk[n];
        else
          G = gb::DELR(j) * dc * dz[n] * (conc[n] * kv::kv4n_vst.WCONT.data()[n] - cs[n] * kv::kv4n_vst.WCONTB.data()[n]);
        const int col = G >= 0.0f ? 0 : 1;
        // The sorbed change of a mobile species is (R - 1) times the dissolved one: R = 1.5 and G
        // = 10 add 5. Other species book the whole change as sorbed or solid.
        if (mobile == 1) {
          t19[col] += G;
          t20[col] += (rf[n] - 1.0f) * G;
        } else if (mobile == 2) {
          t20[col] += G;
        } else {
          t21[col] += G;
        }
      }
    }
  for (int d = 1; d <= 2; ++d) {
    b.MASSIO(19, d, s) += t19[d - 1];
    b.MASSIO(20, d, s) += t20[d - 1];
    b.MASSIO(21, d, s) += t21[d - 1];
    for (int t = 19; t <= 21; ++t) b.MASSCUM(t, d, s) += b.MASSIO(t, d, s);
  }
  // Current mass is the initial mass plus all changes so far. Losses are stored as negative
  // numbers, hence both columns are added.
  b.MASSTOT(4, s) = b.MASSTOT(1, s) + b.MASSCUM(19, 1, s) + b.MASSCUM(19, 2, s);
  b.MASSTOT(5, s) = b.MASSTOT(2, s) + b.MASSCUM(20, 1, s) + b.MASSCUM(20, 2, s);
  b.MASSTOT(6, s) = b.MASSTOT(3, s) + b.MASSCUM(21, 1, s) + b.MASSCUM(21, 2, s);
  b.MASSNOW = b.MASSTOT(4, s) + b.MASSTOT(5, s) + b.MASSTOT(6, s);
  b.DMASS1 = b.MASSNOW - b.MASS0;
  float stepin = 0.0f, stepout = 0.0f;
  b.CUMIN = 0.0f;
  b.CUMOUT = 0.0f;
  // Terms 19 to 21 are the storage change itself, the other side of the balance, and stay out of
  // the inflow and outflow sums.
  for (int t = 1; t <= 18; ++t) {
    b.MASSCUM(t, 1, s) += b.MASSIO(t, 1, s);
    b.MASSCUM(t, 2, s) += b.MASSIO(t, 2, s);
    b.CUMIN += b.MASSCUM(t, 1, s);
    b.CUMOUT += b.MASSCUM(t, 2, s);
    stepin += b.MASSIO(t, 1, s);
    stepout += b.MASSIO(t, 2, s);
  }
  // Initial mass plus inflow is set against current mass plus outflow. With 100 initial, 20 in, 10
  // out and 104 left, 120 against 114 gives about -5.13 percent.
  b.DISCUM(s) = discrepancy(b.MASS0 + std::fabs(b.CUMIN), b.MASSNOW + std::fabs(b.CUMOUT));
  b.DISSTEP(s) = discrepancy(MPREV + std::fabs(stepin), b.MASSNOW + std::fabs(stepout));
  b.DMASS2 = std::fabs(b.CUMIN) - std::fabs(b.CUMOUT);
  // Each species has its own output unit, opened at its first step and left open for the later
  // ones.
  const int unit = c.IU8450 + s;
  if (!plat::unit_is_open(unit)) plat::open_unit(unit, "fort." + std::to_string(unit), plat::output_options());
  plat::wfmt(unit, "(F15.1,8G15.5,2F15.4)", clk.TREND, b.MASS0, MPREV, b.MASSNOW, b.MASSNOW - b.MASS0,
             b.MASSNOW - MPREV, std::fabs(b.CUMIN), std::fabs(b.CUMOUT), std::fabs(b.CUMIN) - std::fabs(b.CUMOUT),
             b.DISSTEP(s), b.DISCUM(s));
  // Only a mobile species is carried between layers by water, and a single layer has no inner
  // boundary.
  if (mobile != 1 || NLAY < 2) return;
  const plat::Array3<float>& F = vst ? kv::kv4n_vst.QZVST : kv::kv4n_flow.QZZ;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int m = (k - 1) * NCOL * NROW + (i - 1) * NCOL + j;
        // Concentration times flow per unit area, face area and step length: 5 x 0.02 x 100 x 2 =
        // 20. The bottom layer keeps the zero set at the start of the step.
        if (k < NLAY) b.LEACHSTEP(m, s) = a.CONC(m, s) * clk.DTSTEP * F(j, i, k) * gb::DELR(j) * gb::DELC(i);
        b.LEACHCUM(m, s) += b.LEACHSTEP(m, s);
      }
}

namespace {

// Opens a report unit under its file name the first time it is written (the name is built only
// then, so that a step's reports allocate nothing).
template <class Name>
void open_report_unit(int unit, const Name& name) {
  if (!plat::unit_is_open(unit)) plat::open_unit(unit, std::string(name), plat::output_options());
}

}  // namespace

// Relies on KV4N_STEP_BUDGET having just run for the same species, since MASS0, MASSNOW, CUMIN,
// CUMOUT and the DMASS values are held for one species at a time.
void KV4N_BTN_BUDGET() {
  const auto& c = kv::kv4n_control;
  const auto& a = kv::kv4n_arrays;
  const auto& clk = kv::kv4n_clock;
  const auto& b = kv::kv4n_budget;
  const int s = clk.ISPEC, NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  // The layer-1 grid of species 1, one row a record, then an empty record; every call adds one.
  open_report_unit(plat::KV4N_GRID_UNIT, "zt_output_no3grid");
  for (int i = 1; i <= NROW; ++i) {
    plat::FmtWriter w(plat::KV4N_GRID_UNIT, "(30000F15.8)");
    // The second index is fixed at species 1, whatever ISPEC is.
    w.items(&a.CONC((i - 1) * NCOL + 1, 1), NCOL);
  }
  plat::write_line(plat::KV4N_GRID_UNIT, "");
  // Variably-saturated transport: the dissolved mass below and above the water table (mass / 1000)
  // at whole times.
  if (kv::pkg(kv::VST) && clk.TREND == std::floor(clk.TREND)) {
    const auto& v = kv::kv4n_vst;
    const auto& thk = kv::kv4n_flow.THKSAT;
    // Double precision keeps small cell masses from vanishing in a large running sum.
    double sat = 0.0, unsat = 0.0;
    int n = 0;
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          ++n;
          const float dz = a.DZ(j, i, k);
          const double m = static_cast<double>(a.CONC(n, s)) * v.WCONT(j, i, k) * gb::DELR(j) * gb::DELC(i) * dz;
          // Share of the cell below the water table: a saturated thickness of 2 in a cell of 5
          // gives 0.4, so a mass of 1000 adds 0.4 to one sum and 0.6 to the other.
          double f = 0.0;
          if (v.SATIND(j, i, k) >= 1.0f) f = 1.0;
          else if (thk(j, i, k) > 0.0f && thk(j, i, k) < dz) f = thk(j, i, k) / dz;
          sat += f * m / 1000.0;
          unsat += (1.0 - f) * m / 1000.0;
        }
    const int unit = plat::KV4N_VST_MASS_BASE + s;
    if (!plat::unit_is_open(unit)) open_report_unit(unit, "fort." + std::to_string(unit));
    plat::wlist(unit, clk.TREND, static_cast<float>(sat), static_cast<float>(unsat));
  }
  // The grid and the water-table masses above are written regardless of this flag.
  if (!clk.PRTFLAG) return;
  // The budget listing of the run so far.
  const int IOUT = c.IOUT, u8499 = plat::KV4N_DISCREPANCY_UNIT;
  // The first 15 characters of the blank-padded species name.
  char padded[15];
  const std::string& spname = c.SPNAME(s);
  for (std::size_t m = 0; m < sizeof padded; ++m) padded[m] = m < spname.size() ? spname[m] : ' ';
  const std::string_view name(padded, sizeof padded);
  plat::wfmt(IOUT, "(/1X,'FOR SPECIES NO.:',I5,2X,A)", s, name);
  if (!plat::unit_is_open(u8499)) open_report_unit(u8499, "fort." + std::to_string(u8499));
  // All species share this unit: the first writes the time and the last an empty record, so a
  // block reads properly only when species are reported in ascending order.
  if (s == 1) plat::wlist(u8499, "Current Time is:", clk.TREND);
  plat::wfmt(u8499, "(A15,2X,F12.5)", name, b.DISCUM(s));
  if (s == c.NSPEC) plat::write_line(u8499, "");
  plat::wfmt(IOUT, "(/15X,'TOTAL CHANGE IN MASS USING CONCENTRATION (DMASS1)')");
  plat::wfmt(IOUT, "(30X,'TOTAL MASS =   DISSOLVED   +   SORBED   +   SOLID')");
  plat::wfmt(IOUT, "(30X,'INITIAL =',G15.8,' +',G15.8,' +',G15.8,' =',G15.8)", b.MASSTOT(1, s), b.MASSTOT(2, s),
             b.MASSTOT(3, s), b.MASS0);
  plat::wfmt(IOUT, "(30X,'CURRENT =',G15.8,' +',G15.8,' +',G15.8,' =',G15.8)", b.MASSTOT(4, s), b.MASSTOT(5, s),
             b.MASSTOT(6, s), b.MASSNOW);
  plat::wfmt(IOUT, "(30X,' DMASS1 =',G15.8)", b.DMASS1);
  plat::wfmt(IOUT, "(/15X,'TOTAL CHANGE IN MASS USING SOURCES/SINKS (DMASS2)')");
  plat::wfmt(IOUT, "(60X,'MASS IN',13X,'MASS OUT')");
  const auto term = [&](const char* label, int t) {
    plat::wfmt(IOUT, "(30X,A29,G15.7,5X,G15.7)", label, b.MASSCUM(t, 1, s), b.MASSCUM(t, 2, s));
  };
  term("CONSTANT CONCENTRATION: ", 6);
  if (kv::pkg(kv::RCT)) term("CHEMICAL REACTIONS: ", 9);
  // Boundary flows of water carry mobile species only, and a boundary type gets a line only when
  // the flow model has it.
  if (c.MOBILE(s) == 1) {
    const auto& fl = kv::kv4n_flow;
    term("CONSTANT HEAD: ", 1);
    if (kv::is_on(fl.HASWEL)) term("WELLS: ", 2);
    if (kv::is_on(fl.HASDRN)) term("DRAINS: ", 3);
    if (kv::is_on(fl.HASRIV)) term("RIVERS: ", 4);
    if (kv::is_on(fl.HASGHB)) term("HEAD-DEPENDENT BOUNDARY: ", 5);
    if (kv::is_on(fl.HASRCH)) term("RECHARGE: ", 7);
    if (kv::is_on(fl.HASEVT)) term("EVAPOTRANSPIRATION: ", 8);
  }
  plat::wfmt(IOUT, "(59X,30('-'))");
  // The totals cover terms 1 to 18, so a term that has no line of its own above is still included.
  plat::wfmt(IOUT, "(30X,A29,G15.7,5X,G15.7)", "TOTAL: ", b.CUMIN, b.CUMOUT);
  plat::wfmt(IOUT, "(30X,A29,G15.7)", "DMASS2 = ", b.DMASS2);
  plat::wfmt(IOUT, "(/30X,'% DISCREPANCY (DMASS2 TO DMASS1) = ',F8.4/)", b.DISCUM(s));
}
