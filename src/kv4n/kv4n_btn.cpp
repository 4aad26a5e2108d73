/*
 * Loads the starting state of the transport model from its input unit and, at the end, writes the
 * final concentrations and water contents. The read routine first takes the input in its fixed
 * sequence, then derives stored masses, inactive cells, cell centres and default retardation from
 * it. Arrays are reached both by (column, row, layer) and by node number, with columns running
 * fastest, then rows, then layers, and both views must stay in step. The print routine walks the
 * nodes in that same order.
 */
#include "kv4n/kv4n_btn.h"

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

// Values of one print line: F15.4 each, at most 30000 to a line.
void print_values(int unit, const float* v, int n) {
  // Must equal the repeat count in the format below; 70000 values then give lines of 30000, 30000
  // and 10000.
  constexpr int per_line = 30000;
  for (int start = 0; start < n; start += per_line) {
    const int m = n - start < per_line ? n - start : per_line;
    plat::FmtWriter w(unit, "(30000F15.4)");
    w.items(v + start, m);
  }
}

}  // namespace

// The reads follow the layout of the input, so moving one shifts all that come after it. The
// arrays must be allocated and the groundwater grid filled beforehand, since neither happens here.
void KV4N_BTN_READ_ARRAYS() {
  auto& c = kv::kv4n_control;
  auto& a = kv::kv4n_arrays;
  auto& clk = kv::kv4n_clock;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, ns = c.NSPEC, IN = c.INBTN;
  const int plane = NCOL * NROW;
  const bool vst = kv::pkg(kv::VST);
  // Geometry from the groundwater grid: planes K-1 and K of the elevations by number.
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      a.HTOP(j, i) = gb::BOTELEV(j, i, 0);
      // Plane 0 is the top of the grid, so a top at 10 and a first bottom at 7 give layer 1 a
      // thickness of 3.
      for (int k = 1; k <= NLAY; ++k) a.DZ(j, i, k) = gb::BOTELEV(j, i, k - 1) - gb::BOTELEV(j, i, k);
    }
  kv4n_read_heading(IN, "THE POROSITY HEADING");
  for (int k = 1; k <= NLAY; ++k)
    kv4n_read_layer(IN, &a.POROS(1, 1, k), plane, "THE POROSITY OF LAYER " + std::to_string(k));
  {
    plat::ListReader rd(IN);  // separator line, passed over
    rd.end();
  }
  std::vector<int> pattern(static_cast<std::size_t>(plane), 0);
  for (int i = 1; i <= NROW; ++i) {
    plat::ListReader rd(IN);
    rd.items(&pattern[static_cast<std::size_t>((i - 1) * NCOL)], NCOL);
    kv4n_read_done(rd, IN, "ROW " + std::to_string(i) + " OF THE CELL STATUS");
  }
  // One plane of status serves every layer. Only species 1 is set here; the others are copied from
  // it further down.
  for (int k = 1; k <= NLAY; ++k)
    for (int m = 0; m < plane; ++m) a.ICSTAT((k - 1) * plane + m + 1, 1) = pattern[static_cast<std::size_t>(m)];
  kv4n_read_heading(IN, "THE CONCENTRATION HEADING");
  for (int s = 1; s <= ns; ++s) {
    kv4n_read_heading(IN, "THE HEADING OF SPECIES " + std::to_string(s));
    for (int k = 1; k <= NLAY; ++k) {
      const std::string what = "THE CONCENTRATIONS OF SPECIES " + std::to_string(s) + " IN LAYER " + std::to_string(k);
      kv4n_read_heading(IN, "THE HEADING OF " + what);
      plat::ListReader rd(IN);
      rd.items(&a.CSTART((k - 1) * plane + 1, s), plane);
      kv4n_read_done(rd, IN, what);
    }
  }
  auto& v = kv::kv4n_vst;
  if (vst) {
    kv4n_read_heading(IN, "THE WATER-CONTENT HEADING");
    plat::ListReader rd(IN);
    rd.items(v.WCONT.data(), c.NODES);
    kv4n_read_done(rd, IN, "THE WATER CONTENTS");
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          float& w = v.WCONT(j, i, k);
          // The floor comes before the cap: a zero reading with porosity 0.3 becomes 0.1, while a
          // cell of porosity 0 still ends at 0. In the other order it would keep 0.1.
          if (w <= 0.0f) w = 0.1f;
          if (w > a.POROS(j, i, k)) w = a.POROS(j, i, k);
          v.WCONTB(j, i, k) = w;
          // A cell without pore space is inactive; it counts as dry.
          v.SATRAT(j, i, k) = a.POROS(j, i, k) > 0.0f ? w / a.POROS(j, i, k) : 0.0f;
          // The saturation a cell keeps until the flow link first sets it.
          v.SATCELL(j, i, k) = v.SATRAT(j, i, k);
          const int n = (k - 1) * plane + (i - 1) * NCOL + j;
          const float V = gb::DELR(j) * gb::DELC(i) * a.DZ(j, i, k);
          for (int s = 1; s <= ns; ++s) {
            // A mobile species is held in the water, any other in the solid share of the volume.
            // With V = 100, w = 0.2, porosity 0.3 and concentration 5 the masses are 100 and 350.
            const float m = c.MOBILE(s) == 1 ? V * w * a.CSTART(n, s) : V * (1.0f - a.POROS(j, i, k)) * a.CSTART(n, s);
            v.VSTMASS0(n, s) = m;
            v.VSTMASS1(n, s) = m;
            v.VSTMASS(n, s) = m;
          }
        }
  }
  for (int s = 2; s <= ns; ++s)
    for (int n = 1; n <= c.NODES; ++n) a.ICSTAT(n, s) = a.ICSTAT(n, 1);
  // Runs after the status has been copied to all species, so that each one's inactive cells get
  // the no-flow value.
  for (int s = 1; s <= ns; ++s)
    for (int n = 1; n <= c.NODES; ++n) {
      if (a.ICSTAT(n, s) == 0) a.CSTART(n, s) = clk.CNOFLOW;
      a.CONC(n, s) = a.CSTART(n, s);
      a.CADVECT(n, s) = a.CSTART(n, s);
    }
  // Porosity is zeroed only now because the saturations and masses above need the values as read.
  float* poros = a.POROS.data();
  for (int n = 1; n <= c.NODES; ++n) {
    if (a.ICSTAT(n, 1) == 0) {
      poros[n - 1] = 0.0f;
    } else if (poros[n - 1] == 0.0f) {
      // A cell without pore space holds no water: inactive, at the no-flow concentration, so that
      // nothing leaks from it into the budget of any species.
      for (int s = 1; s <= ns; ++s) {
        a.ICSTAT(n, s) = 0;
        a.CONC(n, s) = clk.CNOFLOW;
      }
    }
  }
  // Cell centres.
  a.XCEN(1) = 0.5f * gb::DELR(1);
  for (int j = 2; j <= NCOL; ++j) a.XCEN(j) = a.XCEN(j - 1) + 0.5f * (gb::DELR(j - 1) + gb::DELR(j));
  float ytot = 0.0f;
  for (int i = 1; i <= NROW; ++i) ytot += gb::DELC(i);
  // Row 1 has the largest y: row widths 10 and 20 give centres at 25 and 10.
  a.YCEN(1) = ytot - 0.5f * gb::DELC(1);
  for (int i = 2; i <= NROW; ++i) a.YCEN(i) = a.YCEN(i - 1) - 0.5f * (gb::DELC(i - 1) + gb::DELC(i));
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      a.ZCEN(j, i, 1) = a.HTOP(j, i) - 0.5f * a.DZ(j, i, 1);
      for (int k = 2; k <= NLAY; ++k)
        a.ZCEN(j, i, k) = a.ZCEN(j, i, k - 1) - 0.5f * (a.DZ(j, i, k - 1) + a.DZ(j, i, k));
    }
  // A factor of 1 means no retardation.
  a.RFAC.fill(1.0f);
  clk.MINRF = 1.0f;
}

void KV4N_BTN_FINAL_PRINT() {
  const auto& c = kv::kv4n_control;
  const auto& a = kv::kv4n_arrays;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, plane = NCOL * NROW;
  const int ILST = c.ILST;
  for (int s = 1; s <= c.NSPEC; ++s) {
    // The name as a field of 80 characters: its first 15, padded.
    std::string name = c.SPNAME(s).substr(0, 15);
    name.resize(15, ' ');
    plat::wfmt(ILST, "(I6,F15.4,3X,A15)", 2, 0.0f, name);
    for (int k = 1; k <= NLAY; ++k) {
      plat::wlist(ILST, "#LAYER", k);
      // Each row is one contiguous run of NCOL nodes, so a pointer to its first node is enough.
      for (int i = 1; i <= NROW; ++i) print_values(ILST, &a.CONC((k - 1) * plane + (i - 1) * NCOL + 1, s), NCOL);
    }
  }
  if (!kv::pkg(kv::VST)) return;
  plat::wlist(ILST, "INITIAL CONDITIONS OF SOIL MOISTURE CONTENT");
  for (int k = 1; k <= NLAY; ++k) print_values(ILST, &kv::kv4n_vst.WCONT(1, 1, k), plane);
}
