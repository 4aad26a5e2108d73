// What the three internal-flow packages (layer-property, block-centred and upstream-weighting
// flow) share: the interblock means, the vertical conductances and the elimination test of the
// layer-property and upstream-weighting packages, the pending list of dried and rewetted cells,
// the checks and the stop of their readers, and their budget phases: the storage and
// constant-head terms and the flows across cell faces, with the cell-by-cell records. Each
// package supplies its own cell values; the visiting order, the save modes, the totals and the
// records are common.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace flow_shared {

// Cell status of a cell rewetted in the current pass over its layer; set back to 1 when the
// layer is done, so that no other code sees it.
inline constexpr int REWET_MARK = 30000;

// ---- Interblock means (single precision) ----

// Logarithmic mean of two values: (b - a) / ln(b / a) outside the ratio window 0.995..1.005,
// the arithmetic mean inside it (bounds included). A value that is not positive gives 0, so no
// logarithm of 0 or of a negative ratio is ever taken.
inline float log_mean(float a, float b) {
  if (!(a > 0.0f) || !(b > 0.0f)) return 0.0f;
  const float ratio = b / a;
  if (ratio > 1.005f || ratio < 0.995f) return (b - a) / std::log(ratio);
  return (b + a) * 0.5f;
}
// Conductance across the face between two cells of a layer, by the layer's interblock method:
// 0 harmonic mean of the transmissivities K*THK, 1 their logarithmic mean, any other value the
// arithmetic mean of the thicknesses times the logarithmic mean of the conductivities. W is the
// face width, L1 and L2 the cell lengths across it, K1 and K2 the conductivities (anisotropy
// applied), THK1 and THK2 the saturated thicknesses. A zero conductivity or thickness, or a zero
// denominator, gives 0.
inline float interblock_conductance(int method, float W, float L1, float L2, float K1, float K2, float THK1,
                                    float THK2) {
  if (!(K1 > 0.0f) || !(K2 > 0.0f) || !(THK1 > 0.0f) || !(THK2 > 0.0f)) return 0.0f;
  if (method == 0) {
    const float T1 = K1 * THK1, T2 = K2 * THK2;
    const float denom = L2 * T1 + L1 * T2;
    if (!(denom > 0.0f)) return 0.0f;
    return 2.0f * W * T1 * T2 / denom;
  }
  const float length = L2 + L1;
  if (!(length > 0.0f)) return 0.0f;
  if (method == 1) return 2.0f * W * log_mean(K1 * THK1, K2 * THK2) / length;
  return (THK1 + THK2) * W * log_mean(K1, K2) / length;
}

// The hydraulic properties that vertical conductances and cell elimination read (those of the
// layer-property or upstream-weighting package).
struct LayerProperties {
  const plat::Array3<float>& HK;
  const plat::Array3<float>& VKA;   // vertical conductivity, or HK over it where LAYVKA is not 0
  const plat::Array3<float>& VKCB;  // conductivity of the confining bed below a layer
  const plat::Array1<int>& LAYVKA;
  const plat::Array1<int>& LAYER_THICKSTRT;  // 1: the cell top is the starting head
};
// True when a cell with no horizontal conductivity has no vertical connection either: a single
// layer, no vertical conductivity of its own, or cut off both below and above (no conductivity
// in the vertical neighbour, or a confining bed of zero conductivity between them).
bool vertically_isolated(const LayerProperties& p, int j, int i, int k);
// Vertical conductances COND_VERT(.,.,K) between layer K and K+1 from half-cell resistances and
// the confining bed below layer K. head_limited_top: the upper cell's thickness ends at its head
// when that is below its top; drop_lower_half: the lower cell's half is left out while its head
// is below its top. A bed whose bottom lies above its top stops the run.
void vertical_conductances(int K, const LayerProperties& p, bool head_limited_top, bool drop_lower_half,
                           std::string_view package);

// True in the outer iterations in which rewetting is tried: every interval-th one (every one
// when the interval is below 1).
bool wetting_due(int KITER, int interval);

// ---- Cells that dried or rewetted in one pass over a layer ----

// Up to five pending entries, printed five to a line under one heading per pass.
struct CellConversions {
  int count = 0;
  int row[5] = {0, 0, 0, 0, 0};
  int col[5] = {0, 0, 0, 0, 0};
  plat::Chr<3> text[5];
  int header_printed = 0;
};
// The listing layouts of the two packages that dry and rewet cells.
enum class ConversionStyle { LayerProperty, BlockCentred };
// Starts the pass of a layer: nothing pending, no heading written.
void conversions_start(CellConversions& c);
// Adds cell (row I, column J) with "DRY" or "WET"; prints the entries when five are pending.
void conversions_add(CellConversions& c, ConversionStyle style, std::string_view text, int I, int J, int K, int KITER,
                     int KSTP, int KPER);
// Prints the entries still pending.
void conversions_flush(CellConversions& c, ConversionStyle style, int K, int KITER, int KSTP, int KPER);

// ---- Readers ----

// Ends the run after a package's lines went to the listing file: one line on the screen points
// to the listing file. With a reason, the line repeats it with the package's file and the day.
[[noreturn]] void flow_stop(std::string_view package, std::string_view reason = {});
// "DAY <d> OF <year>" of the day being simulated, or "DURING THE SET-UP" before the first day.
std::string karstel_day_text();
// A positive cell-by-cell unit must be a binary output file that the name file opened; any
// other unit (the listing file, a text file, a unit nothing is open on) stops the run.
void check_budget_unit(int cbc_unit, std::string_view package);
// Reads NLAY values of one layer-flag item as one free-format read starting on a new line; an
// unreadable value or the end of the file stops naming the file and line.
void read_layer_flags(int IN, plat::Array1<int>& flags, std::string_view what);
void read_layer_flags(int IN, plat::Array1<float>& flags, std::string_view what);
// Reads one free-format integer (the print code of an array built from parameters).
int read_print_code(int IN, std::string_view what);
// Stops when a cell of the layer slice holds a negative value (conductivities and anisotropies
// are never negative); the listing names the array, layer, row and column.
void refuse_negative(ArrayView<const float> slice, std::string_view label, int K, std::string_view package,
                     std::string_view routine);
// Stops unless every cluster of parameter NP names a layer of the grid whose LAYVKA suits the
// type PTYP ("VK  " needs 0, "VANI" not 0).
void check_vk_clusters(int NP, std::string_view PTYP, const plat::Array1<int>& LAYVKA, std::string_view package,
                       std::string_view routine);
// One layer array of a property: read under its array-control record, or, when parameters of
// its type are defined, built from them after its print-code line (the listing paragraph opens
// with an empty line, or with a line of one blank when blank_line_form is set), with the check
// that every active cell is covered unless NOPARCHECK was given.
void read_property_layer(int IN, ArrayView<float> slice, std::string_view label, std::string_view ptype,
                         bool by_parameters, int K, int& print_code, bool noparcheck, bool blank_line_form);

// The switches set by the option words of item 1 of the layer-property and upstream-weighting
// packages.
struct PropertyOptionFlags {
  int& STORAGECOEFFICIENT_FLAG;
  int& CONSTANTCV_FLAG;
  int& THICKSTRT_FLAG;
  int& NOCVCORRECTION_FLAG;
  int& NOVFC_FLAG;
};
// Clears the switches, then reads the words of item 1 from column icol to the end of the line:
// each known word sets its switch (NOVFC also NOCVCORRECTION, NOPARCHECK sets noparcheck) and
// has its paragraph written by describe; other words are passed over.
void read_property_options(std::string& line, int icol, int IN, const PropertyOptionFlags& flags, bool& noparcheck,
                           void (*describe)(std::string_view word));

// Which parameter types a package's parameter definitions name.
struct ParameterTypes {
  bool hk = false, hani = false, vk = false, vani = false, ss = false, sy = false, vkcb = false;
};
// The listing texts of a package's parameter definitions.
struct ParameterTexts {
  std::string_view heading;        // the line that opens the definitions
  std::string_view hani_error[2];  // the two lines written when a HANI parameter meets CHANI > 0
  std::string_view hani_routine;   // the routine named after them
  std::string_view check_routine;  // the routine named by the VK/VANI cluster checks
  std::string_view invalid_type;   // the line written for an unknown type
};
// Reads npar parameter definitions of the layer-property or upstream-weighting package. A HANI
// parameter needs CHANI <= 0 in every layer; VK and VANI clusters must suit each layer's LAYVKA;
// an unknown type stops.
ParameterTypes read_property_parameters(int IN, int npar, const plat::Array1<float>& CHANI,
                                        const plat::Array1<int>& LAYVKA, const ParameterTexts& texts,
                                        std::string_view package);

// The conductivity arrays of layer K (horizontal, horizontal anisotropy where CHANI <= 0, and
// vertical conductivity or anisotropy by LAYVKA) read in that order, each refused when negative.
// read_layer reads one array: read_layer(slice, label, type, by_parameters, print row).
struct ConductivityArrays {
  plat::Array3<float>& HK;
  plat::Array3<float>& HANI;
  plat::Array3<float>& VKA;
  plat::Array3<float>& VKCB;
  const plat::Array1<float>& CHANI;
  const plat::Array1<int>& LAYVKA;
};
template <class ReadLayer>
void read_conductivity_layer(int K, const ConductivityArrays& a, const ParameterTypes& t, ReadLayer read_layer,
                             std::string_view package, std::string_view routine) {
  read_layer(layer_view(a.HK, K), "   HYD. COND. ALONG ROWS", "HK", t.hk, 1);
  refuse_negative(layer_view(a.HK, K), "   HYD. COND. ALONG ROWS", K, package, routine);
  if (a.CHANI(K) <= 0.0f) {
    const int slice = static_cast<int>(-a.CHANI(K));
    read_layer(layer_view(a.HANI, slice), "  HORIZ. ANI. (COL./ROW)", "HANI", t.hani, 6);
    refuse_negative(layer_view(a.HANI, slice), "  HORIZ. ANI. (COL./ROW)", K, package, routine);
  }
  const bool vk = a.LAYVKA(K) == 0;
  const char* vlabel = vk ? "     VERTICAL HYD. COND." : " HORIZ. TO VERTICAL ANI.";
  read_layer(layer_view(a.VKA, K), vlabel, vk ? "VK" : "VANI", t.vk || t.vani, 2);
  refuse_negative(layer_view(a.VKA, K), vlabel, K, package, routine);
}
// The confining-bed conductivity below layer K, when the layer has a confining bed.
template <class ReadLayer>
void read_confining_bed_layer(int K, const ConductivityArrays& a, const ParameterTypes& t, ReadLayer read_layer,
                              std::string_view package, std::string_view routine) {
  namespace gb = karstel_grid_block;
  if (gb::LAYCONFBED(K) == 0) return;
  read_layer(layer_view(a.VKCB, gb::LAYCONFBED(K)), "QUASI3D VERT. HYD. COND.", "VKCB", t.vkcb, 5);
  refuse_negative(layer_view(a.VKCB, gb::LAYCONFBED(K)), "QUASI3D VERT. HYD. COND.", K, package, routine);
}

// ---- Budgets ----

extern const plat::Chr<16> STORAGE_TEXT;        // "         STORAGE"
extern const plat::Chr<16> CONSTANT_HEAD_TEXT;  // "   CONSTANT HEAD"
extern const plat::Chr<16> FLOW_FACE_TEXT[3];   // right, front and lower face

// Save mode of a budget phase: 1 full array, 2 compact, -1 constant-head rates listed, 0 none.
int save_mode(int cbc_unit, bool constant_head);
// Saves BUFF under the name in save mode 1 or 2.
void save_buff(int mode, int KSTP, int KPER, const plat::Chr<16>& name, int cbc_unit);
// Enters the step's term: totals summed in double precision, entered in single precision.
void enter_term(const plat::Chr<16>& name, double rate_in, double rate_out);
// Layout of the listed constant-head rates.
enum class RateListing { Wide, Narrow };
void constant_head_heading(RateListing style, int KSTP, int KPER);
void constant_head_line(RateListing style, int K, int I, int J, float rate);
// Compact save of the constant-head list: the header with the number of constant-head cells of
// the grid, then one record per cell.
void save_constant_head_header(int KSTP, int KPER, int cbc_unit);
void save_constant_head_value(int cbc_unit, int J, int I, int K, float rate);
// Which cell pairs the face routine computes: layer-property and block-centred flow compute a
// pair with an active cell, or, with CHTOCH, any pair without a no-flow cell; upstream-weighting
// flow never computes a pair with a no-flow cell and a pair of two constant-head cells only with
// CHTOCH.
enum class PairRule { AnyActive, NoInactive };
bool pair_computed(PairRule rule, int ib1, int ib2);

// Storage term: rate(j, i, k) gives each active cell's release from storage (L**3/T, positive
// when water leaves storage). In a steady-state period the term is entered with zero rates and
// BUFF is left as it is.
template <class Rate>
void storage_budget(int KSTP, int KPER, int cbc_unit, Rate rate) {
  namespace gb = karstel_grid_block;
  double in = 0.0, out = 0.0;
  if (gb::ISTEADY(KPER) == 0) {
    const int mode = save_mode(cbc_unit, false);
    gb::BUFF.fill(0.0f);
    for (int k = 1; k <= gb::NLAY; ++k)
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          if (gb::IBOUND(j, i, k) <= 0) continue;
          const auto q = rate(j, i, k);
          gb::BUFF(j, i, k) = static_cast<float>(q);
          if (q < 0) {
            out -= static_cast<double>(q);
          } else {
            in += static_cast<double>(q);
          }
        }
    save_buff(mode, KSTP, KPER, STORAGE_TEXT, cbc_unit);
  }
  enter_term(STORAGE_TEXT, in, out);
}

// Constant-head term: term(j, i, k, jn, in, kn, side) gives the flow from constant-head cell
// (j, i, k) into its neighbour (jn, in, kn) across side 1 to 6 (previous and next column, row,
// layer); it is called only for a neighbour that qualifies (not no-flow; another constant-head
// cell only with CHTOCH). Real is the precision in which a cell's six terms are added.
template <class Real, class Term>
void constant_head_budget(int KSTP, int KPER, int cbc_unit, RateListing style, Term term) {
  namespace gb = karstel_grid_block;
  const int mode = save_mode(cbc_unit, true);
  gb::BUFF.fill(0.0f);
  double in = 0.0, out = 0.0;
  if (mode == 2) save_constant_head_header(KSTP, KPER, cbc_unit);
  bool headed = false;
  constexpr int dj[6] = {-1, 1, 0, 0, 0, 0};
  constexpr int di[6] = {0, 0, -1, 1, 0, 0};
  constexpr int dk[6] = {0, 0, 0, 0, -1, 1};
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, k) >= 0) continue;
        Real rate = 0;
        for (int s = 0; s < 6; ++s) {
          const int jn = j + dj[s], in_ = i + di[s], kn = k + dk[s];
          if (jn < 1 || jn > gb::NCOL || in_ < 1 || in_ > gb::NROW || kn < 1 || kn > gb::NLAY) continue;
          const int ibn = gb::IBOUND(jn, in_, kn);
          if (ibn == 0 || (ibn < 0 && gb::ICHTOCH == 0)) continue;
          const Real v = term(j, i, k, jn, in_, kn, s + 1);
          if (ibn > 0) {
            if (v < 0) {
              out -= static_cast<double>(v);
            } else {
              in += static_cast<double>(v);
            }
          }
          rate = rate + v;
        }
        const float r = static_cast<float>(rate);
        gb::BUFF(j, i, k) = r;
        if (mode == -1) {
          if (!headed) constant_head_heading(style, KSTP, KPER);
          headed = true;
          constant_head_line(style, k, i, j, r);
        } else if (mode == 2) {
          save_constant_head_value(cbc_unit, j, i, k, r);
        }
      }
  if (mode == 1) save_buff(1, KSTP, KPER, CONSTANT_HEAD_TEXT, cbc_unit);
  enter_term(CONSTANT_HEAD_TEXT, in, out);
}

// Flows across one face direction (1 right, 2 front, any other value lower) of every cell
// that has a neighbour across it: flow(j, i, k) gives the flow from (j, i, k) into that
// neighbour for a pair the rule computes. Nothing is done (BUFF untouched, no record) when
// nothing is saved in this step or the grid has a single column, row or layer in the direction.
template <class Flow>
void face_budget(int KSTP, int KPER, int face, int cbc_unit, PairRule rule, Flow flow) {
  namespace gb = karstel_grid_block;
  const int mode = save_mode(cbc_unit, false);
  if (mode == 0) return;
  const int f = face == 1 ? 0 : face == 2 ? 1 : 2;
  const int extent = f == 0 ? gb::NCOL : f == 1 ? gb::NROW : gb::NLAY;
  if (extent == 1) return;
  gb::BUFF.fill(0.0f);
  const int dj = f == 0 ? 1 : 0, di = f == 1 ? 1 : 0, dk = f == 2 ? 1 : 0;
  for (int k = 1; k <= gb::NLAY - dk; ++k)
    for (int i = 1; i <= gb::NROW - di; ++i)
      for (int j = 1; j <= gb::NCOL - dj; ++j) {
        if (!pair_computed(rule, gb::IBOUND(j, i, k), gb::IBOUND(j + dj, i + di, k + dk))) continue;
        gb::BUFF(j, i, k) = static_cast<float>(flow(j, i, k));
      }
  save_buff(mode, KSTP, KPER, FLOW_FACE_TEXT[f], cbc_unit);
}

// The budgets of the layer-property and block-centred packages, whose flows are conductance times
// head difference in single precision, a vertical flow seeing the lower cell's held head (its top
// while the vertical flow correction holds the head there). held(j, i, k) gives that head.
template <class Held>
void conductance_constant_head_budget(int KSTP, int KPER, int cbc_unit, RateListing style, Held held) {
  namespace gb = karstel_grid_block;
  auto term = [&held](int j, int i, int k, int jn, int in, int kn, int side) {
    double diff = 0.0;
    float cond = 0.0f;
    switch (side) {
      case 1: diff = gb::HNEW(j, i, k) - gb::HNEW(jn, in, kn), cond = gb::CONDROW(jn, in, kn); break;
      case 2: diff = gb::HNEW(j, i, k) - gb::HNEW(jn, in, kn), cond = gb::CONDROW(j, i, k); break;
      case 3: diff = gb::HNEW(j, i, k) - gb::HNEW(jn, in, kn), cond = gb::CONDCOL(jn, in, kn); break;
      case 4: diff = gb::HNEW(j, i, k) - gb::HNEW(jn, in, kn), cond = gb::CONDCOL(j, i, k); break;
      case 5: diff = held(j, i, k) - gb::HNEW(jn, in, kn), cond = gb::CONDVERT(jn, in, kn); break;
      default: diff = gb::HNEW(j, i, k) - held(jn, in, kn), cond = gb::CONDVERT(j, i, k); break;
    }
    return static_cast<float>(diff) * cond;
  };
  constant_head_budget<float>(KSTP, KPER, cbc_unit, style, term);
}
template <class Held>
void conductance_face_budget(int KSTP, int KPER, int IDIR, int cbc_unit, Held held) {
  namespace gb = karstel_grid_block;
  const int f = IDIR == 1 ? 1 : IDIR == 2 ? 2 : 3;
  face_budget(KSTP, KPER, f, cbc_unit, PairRule::AnyActive, [f, &held](int j, int i, int k) {
    if (f == 1) return static_cast<float>(gb::HNEW(j, i, k) - gb::HNEW(j + 1, i, k)) * gb::CONDROW(j, i, k);
    if (f == 2) return static_cast<float>(gb::HNEW(j, i, k) - gb::HNEW(j, i + 1, k)) * gb::CONDCOL(j, i, k);
    return static_cast<float>(gb::HNEW(j, i, k) - held(j, i, k + 1)) * gb::CONDVERT(j, i, k);
  });
}

}  // namespace flow_shared
