// Reaction package: input, the retardation factors of the sorption isotherms, and the
// reaction step (the Monod-type decay of nitrate, species 1), whose removed mass is both the
// budget's reaction term and the denitrification handed to the watershed linkage.
#include "kv4n/kv4n_rct.h"

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_setup.h"
#include "platform/format.h"
#include "platform/listio.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

// One array read cell by cell (row after row, layer after layer) or as a flag and a constant.
void read_cells(int IN, bool cellwise, float* v, int NODES, const std::string& what) {
  const int NCOL = gb::NCOL, rows = gb::NROW * gb::NLAY;
  if (cellwise) {
    for (int r = 0; r < rows; ++r) {
      plat::ListReader rd(IN);
      // Each record fills one grid row, so v must point to NODES contiguous values in cell-number
      // order.
      rd.items(v + static_cast<std::size_t>(r) * NCOL, NCOL);
      kv4n_read_done(rd, IN, what);
    }
    return;
  }
  int flag = 0;
  float value = 0.0f;
  plat::ListReader rd(IN);
  rd >> flag >> value;
  kv4n_read_done(rd, IN, "THE FLAG AND VALUE OF " + what);
  // The single-value form has no other variant, so a nonzero flag is reported as an input error.
  if (flag != 0) kv4n_input_stop(IN, "THE FLAG OF " + what + " IS " + std::to_string(flag) + "; ONLY 0 (ONE VALUE FOR EVERY CELL) IS ACCEPTED");
  for (int n = 0; n < NODES; ++n) v[n] = value;
}

// Retardation is 1 + rhob / theta times the slope of the isotherm at c, so theta must not be 0.
// With rhob = 1.6, theta = 0.4 and a linear k1 of 0.5 it is 1 + 4 * 0.5 = 3.
float factor(float rhob, float theta, float k1, float k2, float c) {
  switch (kv::kv4n_rct.ISORB) {
    case 1:
      return 1.0f + rhob / theta * k1;
    case 2:
      // At c = 0 an exponent k2 below 1 would make the power infinite, and a negative c can make
      // it NaN; both cases take a factor of 1.
      return c <= 0.0f ? 1.0f : 1.0f + rhob / theta * k1 * k2 * std::pow(c, k2 - 1.0f);
    case 3: {
      const float d = 1.0f + k1 * c;
      // With rhob / theta = 4, k1 = 0.1, k2 = 5 and c = 10, d is 2 and the factor is 1 + 2 / 4 =
      // 1.5.
      return 1.0f + rhob / theta * k1 * k2 / (d * d);
    }
    default:
      return 1.0f;
  }
}

}  // namespace

// The rate is b * c * c / (a + c), a first-order decay damped at low concentration. With b = 0.1,
// a = 10 and c = 10 it is 1 * 0.5 = 0.5. Both rate constants must have been read.
float kv4n_monod(float c) {
  const auto& r = kv::kv4n_rct;
  const float a = static_cast<float>(r.RXNK(2)), b = static_cast<float>(r.RXNK(1));
  const float d = a + c;
  // A half-saturation constant and concentration that sum to 0 give no rate instead of 0/0 or a
  // division by zero; every other concentration, a negative one included, takes the Monod form.
  if (d == 0.0f) return 0.0f;
  const float p = b * c;
  const float q = c / d;
  return p * q;
}

void KV4N_MONOD_RATE(const void*, const void*, const void*, const double* cval, double* dcdt, const int& ipos) {
  const float c = static_cast<float>(cval[0]);
  // The decay depends on the first concentration alone, and ipos counts from 1. The sign turns the
  // removal rate into a derivative.
  dcdt[ipos - 1] = static_cast<double>(-kv4n_monod(c));
}

// Input is consumed strictly in file order, and the switches of the first record decide which
// later blocks are expected, so moving a read shifts everything after it.
void KV4N_RCT_READ() {
  const auto& c = kv::kv4n_control;
  auto& r = kv::kv4n_rct;
  auto& a = kv::kv4n_arrays;
  auto& clk = kv::kv4n_clock;
  const int IN = c.INRCT, IOUT = c.IOUT, NODES = c.NODES, NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  kv4n_read_heading(IN, "THE REACTION HEADING");
  int fifth = 0;
  {
    plat::ListReader rd(IN);
    rd >> r.ISORB >> r.IRXN >> r.NRXNK >> r.NRATE_FIELD >> fifth >> r.IRCTARRAYS;
    kv4n_read_done(rd, IN, "ISORB, IRXN, THE TWO RATE-PARAMETER COUNTS, THE FIFTH VALUE AND IRCTARRAYS");
  }
  const char* iso[] = {"NO SORPTION ISOTHERM IS SIMULATED", "TYPE OF SORPTION SELECTED IS LINEAR",
                       "TYPE OF SORPTION SELECTED IS FREUNDLICH", "TYPE OF SORPTION SELECTED IS LANGMUIR"};
  // A code outside 1 to 3 is listed as no sorption, and factor() likewise returns 1 for it.
  plat::wfmt(IOUT, "(1X,A)", iso[r.ISORB >= 1 && r.ISORB <= 3 ? r.ISORB : 0]);
  plat::wfmt(IOUT, "(1X,A)", r.IRXN == 0 ? "NO REACTION IS SIMULATED" : "KINETICS ARE SIMULATED");
  // At least one parameter set is allocated, even when no species is mobile.
  const int nsets = c.NMOBIL > 0 ? c.NMOBIL : 1;
  r.RHOB.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  if (r.ISORB != 0) {
    r.SORB_PAR1.allocate(1, NODES, 1, nsets, 0.0f);
    r.SORB_PAR2.allocate(1, NODES, 1, nsets, 0.0f);
  }
  r.RXNK.allocate(1, r.NRXNK > 0 ? r.NRXNK : 0, 0.0);
  r.RATE_FIELD.allocate(1, NODES, 1, r.NRATE_FIELD > 0 ? r.NRATE_FIELD : 0, 0.0);
  // Cells and species that get no isotherm factor below keep 1, which leaves mass and
  // concentration formulas unchanged.
  a.RFAC.fill(1.0f);
  plat::wlist(IOUT);
  plat::wlist(IOUT);
  plat::wfmt(IOUT, "(1X,'SORPTION AND 1ST ORDER RATE REACTION PARAMETERS')");
  plat::wfmt(IOUT, "(1X,47('-'))");
  plat::wlist(IOUT);
  const bool cellwise = r.IRCTARRAYS > 0;
  if (r.ISORB > 0) {
    kv4n_read_heading(IN, "THE BULK-DENSITY HEADING");
    read_cells(IN, cellwise, r.RHOB.data(), NODES, "THE BULK DENSITY");
    kv4n_read_heading(IN, "THE SORPTION-PARAMETER HEADING");
    // All sets of the first parameter come before any set of the second. The address of cell 1 in
    // set k works as a plain array because the cell index varies fastest.
    for (auto* par : {&r.SORB_PAR1, &r.SORB_PAR2})
      for (int k = 1; k <= c.NMOBIL; ++k)
        read_cells(IN, cellwise, &(*par)(1, k), NODES,
                   std::string(par == &r.SORB_PAR1 ? "THE FIRST" : "THE SECOND") + " SORPTION PARAMETER OF SET " + std::to_string(k));
    // Starting factors from the starting concentrations.
    clk.MINRF = 1.0e30f;
    bool any = false;
    // k counts mobile species only, since parameter sets exist just for them: with species 1 and 3
    // mobile and 2 not, species 3 uses set 2.
    int k = 1;
    const bool vst = kv::pkg(kv::VST);
    for (int s = 1; s <= c.NSPEC; ++s) {
      if (c.MOBILE(s) != 1) continue;
      for (int n = 1; n <= NODES; ++n) {
        if (a.ICSTAT(n, s) == 0 || r.ISORB > 3) continue;
        // In a variably-saturated run the water content replaces porosity as the volume of water
        // per unit volume.
        const float theta = vst ? kv::kv4n_vst.WCONT.data()[n - 1] : a.POROS.data()[n - 1];
        const float R = factor(r.RHOB.data()[n - 1], theta, r.SORB_PAR1(n, k), r.SORB_PAR2(n, k), a.CSTART(n, s));
        a.RFAC(n, s) = R;
        if (R < clk.MINRF) clk.MINRF = R;
        any = true;
      }
      ++k;
    }
    // Without any factor the step length keeps its limit of a retardation factor of 1.
    if (!any) clk.MINRF = 1.0f;
  }
  if (r.NRXNK > 0) {
    kv4n_read_heading(IN, "THE RATE-CONSTANT HEADING");
    for (int m = 1; m <= r.NRXNK; ++m) {
      plat::ListReader rd(IN);
      rd >> r.RXNK(m);
      kv4n_read_done(rd, IN, "RATE CONSTANT " + std::to_string(m));
    }
  }
  if (r.IRXN == 10) {
    if (r.NRXNK < 2) kv4n_input_stop(IN, "REACTION OPTION 10 NEEDS TWO RATE CONSTANTS, K1 AND KS");
    // Written as !(KS > 0) so that NaN is refused too. KV4N_RCT_STEP passes no negative
    // concentration, so a positive KS keeps the Monod denominator above 0.
    if (!(r.RXNK(2) > 0.0)) kv4n_input_stop(IN, "REACTION OPTION 10 NEEDS A HALF-SATURATION CONSTANT KS ABOVE 0");
  }
  if (r.NRATE_FIELD > 0) {
    kv4n_read_heading(IN, "THE RATE-FIELD HEADING");
    const int plane = NCOL * NROW;
    std::vector<float> buf(static_cast<std::size_t>(plane), 0.0f);
    for (int p = 1; p <= r.NRATE_FIELD; ++p) {
      int flag = 0;
      float value = 0.0f;
      {
        plat::ListReader rd(IN);
        rd >> flag >> value;
        kv4n_read_done(rd, IN, "THE FLAG AND VALUE OF RATE FIELD " + std::to_string(p));
      }
      // Flag 0 fills the field with one value, 1 reads a single plane for all layers, and any
      // other value reads every row of every layer.
      if (flag == 0) {
        for (int n = 1; n <= NODES; ++n) r.RATE_FIELD(n, p) = value;
      } else if (flag == 1) {
        plat::ListReader rd(IN);
        rd.items(buf.data(), plane);
        kv4n_read_done(rd, IN, "THE PLANE OF RATE FIELD " + std::to_string(p));
        // The remainder repeats the plane in each layer: with 50 cells per plane, cell 63 takes
        // buf[12], the same entry as cell 13.
        for (int n = 1; n <= NODES; ++n) r.RATE_FIELD(n, p) = buf[static_cast<std::size_t>((n - 1) % plane)];
      } else {
        for (int row = 0; row < NROW * NLAY; ++row) {
          plat::ListReader rd(IN);
          rd.items(&r.RATE_FIELD(row * NCOL + 1, p), NCOL);
          kv4n_read_done(rd, IN, "RATE FIELD " + std::to_string(p));
        }
      }
    }
  }
}

// Recomputes the factors of the current species ISPEC from CSTART; rank picks its
// sorption-parameter set, the counterpart of k in KV4N_RCT_READ. MINRF can only fall here, as it
// is not reset first.
void KV4N_RCT_RETARD(int rank) {
  const auto& r = kv::kv4n_rct;
  if (r.ISORB < 1 || r.ISORB > 3) return;
  auto& a = kv::kv4n_arrays;
  auto& clk = kv::kv4n_clock;
  const int s = clk.ISPEC, NODES = kv::kv4n_control.NODES;
  const bool vst = kv::pkg(kv::VST);
  for (int n = 1; n <= NODES; ++n) {
    if (a.ICSTAT(n, s) == 0) continue;
    const float theta = vst ? kv::kv4n_vst.WCONT.data()[n - 1] : a.POROS.data()[n - 1];
    const float R = factor(r.RHOB.data()[n - 1], theta, r.SORB_PAR1(n, rank), r.SORB_PAR2(n, rank), a.CSTART(n, s));
    a.RFAC(n, s) = R;
    if (R < clk.MINRF) clk.MINRF = R;
  }
}

void KV4N_RCT_STEP() {
  const auto& c = kv::kv4n_control;
  auto& a = kv::kv4n_arrays;
  const auto& r = kv::kv4n_rct;
  const auto& clk = kv::kv4n_clock;
  auto& io = kv::kv4n_budget.MASSIO;
  auto& den = kv::kv4n_exchange.qlnk_cell_denitrification;
  auto& v = kv::kv4n_vst;
  const bool vst = kv::pkg(kv::VST);
  const int ns = c.NSPEC;
  // Other reaction codes remove nothing, yet the loop still runs to raise negative concentrations
  // and book the change.
  const bool decay = r.IRXN == 10;
  int n = 0;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        // Counted before the inactive test so that n stays in step with the column, row and layer
        // loops.
        ++n;
        if (a.ICSTAT(n, 1) == 0) continue;
        // Without the variably-saturated part V is the pore volume. With it V is the whole cell,
        // and water content or solid fraction is applied where the mass is formed.
        const float V = vst ? gb::DELC(i) * gb::DELR(j) * a.DZ(j, i, k)
                            : gb::DELC(i) * gb::DELR(j) * a.THKCUR(j, i, k) * a.POROS(j, i, k);
        for (int m = 1; m <= ns; ++m) {
          const float raw = a.CONC(n, m);
          const double old = raw > 0.0f ? static_cast<double>(raw) : 0.0;
          double nw = old;
          if (decay && m == 1) {
            const float R = kv4n_monod(static_cast<float>(old));
            // One explicit step over DTSTEP: 10 with a rate of 0.5 and a step of 2 becomes 9. A
            // long step can overshoot below 0, which the clamp below catches.
            nw = old + static_cast<double>(-(clk.DTSTEP * R));
          }
          // A fixed concentration does not decay, though a negative one is still raised to 0
          // because old is already clipped.
          if (a.ICSTAT(n, m) < 0)
            nw = old;
          else if (nw < 0.0)
            nw = 0.0;
          a.CONC(n, m) = static_cast<float>(nw);
          // The change from the concentration the transport left, the raise of a negative value
          // included, so that the budget sees every change.
          const float d = static_cast<float>(nw - static_cast<double>(raw));
          float dm;
          if (!vst) {
            // RFAC brings in the sorbed mass, which changes along with the dissolved mass.
            dm = d * a.RFAC(n, m) * V;
          } else if (c.MOBILE(m) == 1) {
            const float theta = v.WCONT(j, i, k);
            dm = theta * a.RFAC(n, m) * d * V;
            v.VSTMASS(n, m) = static_cast<float>(nw) * theta * V;
          } else {
            // An immobile species is held by the solids, so its mass uses the solid fraction 1 -
            // POROS and no retardation factor.
            dm = d * V * (1.0f - a.POROS(j, i, k));
            v.VSTMASS(n, m) = static_cast<float>(nw) * V * (1.0f - a.POROS(j, i, k));
          }
          // Term 9 holds the reaction change: gains go to column 1, and losses go to column 2 with
          // their negative sign.
          if (d >= 0.0f)
            io(9, 1, m) += dm;
          else
            io(9, 2, m) += dm;
          // Nitrate removed by the decay, in kg for concentrations in g/m3 and lengths in m.
          if (decay && m == 1) {
            // Measured from old, not raw, so raising a negative value never counts as
            // denitrification. A raw value of -0.2 adds 0.2 to the budget change and nothing here.
            const float removed = static_cast<float>(nw - old);
            float dmr = !vst ? removed * a.RFAC(n, m) * V : v.WCONT(j, i, k) * a.RFAC(n, m) * removed * V;
            // The minus sign stores removal as a positive mass. A drop of 1 g/m3 with a factor of
            // 1 in 25000 m3 of water adds 25 kg.
            den(j, i, k) += -dmr / 1000.0f;
          }
        }
      }
}
