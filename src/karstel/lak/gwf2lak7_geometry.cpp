// Lake geometry of a configuration: the lake-aquifer interfaces of the lake cells, each lake's
// floor area, bottom and stage-volume-area table built from the grid, the interface
// conductances (lakebed and aquifer resistances in series) and the links to stream segments.
#include <algorithm>
#include <string>
#include <vector>

#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;

namespace {

// LBOTIDX(k) is the position of layer k's bottom surface in BOTELEV. The surface one position
// higher is the cell's top, which is the base of the confining bed when one lies above the layer.
float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }
float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
bool is_lake(int j, int i, int k) { return lk::LKARR(j, i, k) > 0; }

// Appends one lake-aquifer interface for the aquifer cell (j, i, k). The type tells where the lake
// lies: 1 at column j-1, 2 at j+1, 3 at row i+1, 4 at i-1 and 6 overhead. The count is checked
// against MXLKND before the write because the list arrays have fixed room.
void record_interface(int j, int i, int k, int lake, int type, float leak) {
  const int IOUT = gb::ILISTUNIT;
  ++lk::NLKIFACE;
  if (lk::NLKIFACE > lk::MXLKND) {
    plat::wfmt(IOUT,
               "(/,1X,'MAXIMUM NUMBER OF GRID CELLS ADJACENT TO LAKES HAS BEEN EXCEEDED WITH CELL ',3I5,'  REDEFINE "
               "VARIABLE MXLKND TO A LARGER VALUE IN MODULE GWF2LAK7AR')",
               j, i, k);
    USTOPMSG(" ");
  }
  const int n = lk::NLKIFACE;
  lk::LKIFLIST(1, n) = k;
  lk::LKIFLIST(2, n) = i;
  lk::LKIFLIST(3, n) = j;
  lk::LKIFLIST(4, n) = lake;
  lk::LKIFLIST(5, n) = type;
  lk::LKIFLEAK(n) = leak;
  plat::wfmt(IOUT, "(5I10,10X,F10.5)", k, i, j, lake, type, leak);
}

// Walks the grid one vertical column at a time. A lake cell in layer 1 gives the column a single
// vertical interface, at the first cell below it that is not lake, and the lateral scan then
// starts at that cell. With lake in layers 1 and 2 of four, the type 6 interface goes to layer 3
// and layers 3 and 4 are searched for lake neighbours.
void interface_list() {
  const int IOUT = gb::ILISTUNIT, NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  UWRITEFMT(IOUT, "(/,7X,'LOCATIONS, LAKE #, INTERFACE TYPE FOR GRID CELLS',' ADJACENT TO LAKES:',5X,/,5X,71('-'))");
  UWRITEFMT(IOUT, "(5X,'LAYER #',4X,'ROW #',4X,'COLUMN #',3X,'LAKE #',2X,'INTERFACE TYPE',2X,'LAKEBED LEAKANCE')");
  lk::NLKIFACE = 0;
  for (int j = 1; j <= NCOL; ++j)
    for (int i = 1; i <= NROW; ++i) {
      int l0 = 1;
      if (is_lake(j, i, 1)) {
        // Stays at NLAY when every layer is lake. The interface is then recorded on the deepest
        // lake cell itself.
        int k = NLAY;
        for (int kk = 2; kk <= NLAY; ++kk)
          if (!is_lake(j, i, kk)) {
            k = kk;
            break;
          }
        const bool to_bottom = is_lake(j, i, k);
        const int lake = to_bottom ? lk::LKARR(j, i, k) : lk::LKARR(j, i, k - 1);
        // The leakance comes from the layer of the lowest lake cell, k - 1. A single-layer grid
        // has no such layer and uses layer 1.
        float leak = lk::LKBEDLEAK(j, i, k > 1 ? k - 1 : 1);
        // With lake down to the base of the grid there is no aquifer cell beneath. The interface
        // stays in the list so that the lake's bottom can be found from it, but zero leakance
        // gives it no conductance.
        if (k == NLAY && to_bottom) leak = 0.0f;
        record_interface(j, i, k, lake, 6, leak);
        lk::LKAREA(lake) += gb::DELR(j) * gb::DELC(i);
        if (to_bottom) continue;
        l0 = k;
      }
      for (int l = l0; l <= NLAY; ++l) {
        bool above = false;
        for (int m = 1; m < l; ++m) above = above || is_lake(j, i, m);
        // A cell with lake anywhere above it in its column uses the leakance of its own layer;
        // other cells use the value of layer 1. Both are read at the aquifer cell, not at the
        // neighbouring lake cell.
        const float leak = above ? lk::LKBEDLEAK(j, i, l) : lk::LKBEDLEAK(j, i, 1);
        if (NCOL > 1) {
          // The edge test has to come first, since it keeps the neighbour index inside the grid.
          if (j > 1 && is_lake(j - 1, i, l)) record_interface(j, i, l, lk::LKARR(j - 1, i, l), 1, leak);
          if (j < NCOL && is_lake(j + 1, i, l)) record_interface(j, i, l, lk::LKARR(j + 1, i, l), 2, leak);
        }
        if (NROW > 1) {
          if (i > 1 && is_lake(j, i - 1, l)) record_interface(j, i, l, lk::LKARR(j, i - 1, l), 4, leak);
          if (i < NROW && is_lake(j, i + 1, l)) record_interface(j, i, l, lk::LKARR(j, i + 1, l), 3, leak);
        }
      }
    }
  plat::wfmt(IOUT, "(/,5X,'NUMBER OF LAKE-AQUIFER CELL INTERFACES = ',I5)", lk::NLKIFACE);
}

// Each lake's bottom: the lowest bottom of the lowest lake cell over its vertical interfaces. A
// lake reached by no vertical interface takes the lowest bottom of its own cells; a lake without
// cells cannot be placed and stops the run.
void lake_bottoms() {
  const int NLAY = gb::NLAY;
  // Marks a lake with no bottom yet. The later exact comparison works because the value is only
  // filled in and passed through min, never computed.
  constexpr float NONE = 999999.0f;
  lk::LKBOTTOM.fill(NONE);
  for (int n = 1; n <= lk::NLKIFACE; ++n) {
    if (lk::LKIFLIST(5, n) != 6) continue;
    const int k = lk::LKIFLIST(1, n), i = lk::LKIFLIST(2, n), j = lk::LKIFLIST(3, n), L = lk::LKIFLIST(4, n);
    // The interface cell is normally the aquifer cell under the lake, so the lake's bottom is that
    // of layer k - 1. The cell's own bottom applies when it is itself lake at the base of the
    // grid; k is 1 only in a single-layer grid.
    float e;
    if (k == 1)
      e = bottom_of(j, i, 1);
    else if (k == NLAY && is_lake(j, i, k))
      e = bottom_of(j, i, NLAY);
    else
      e = bottom_of(j, i, k - 1);
    lk::LKBOTTOM(L) = std::min(lk::LKBOTTOM(L), e);
  }
  for (int L = 1; L <= lk::NLAKES; ++L) {
    if (lk::LKBOTTOM(L) != NONE) continue;
    bool found = false;
    float low = NONE;
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j)
          if (lk::LKARR(j, i, k) == L) {
            found = true;
            low = std::min(low, bottom_of(j, i, k));
          }
    if (!found) {
      plat::wfmt(gb::ILISTUNIT, "(1X,/,1X,'LAKE ',I4,' HAS NO CELL IN THE LAKE ID ARRAYS; ITS BOTTOM IS UNKNOWN')", L);
      USTOPMSG("LAK package: lake " + std::to_string(L) + " has no cell in the lake ID arrays (see the KARSTEL listing file)");
    }
    lk::LKBOTTOM(L) = low;
  }
}

struct LakeColumn {
  float area, delr, delc, bot;
};

// Builds each lake's table upward from its bottom in equal stage steps, adding at each row the
// grid columns whose floor lies below the stage. It needs LKBOTTOM, so lake_bottoms must run
// first.
void grid_tables(int KPER) {
  const int IOUT = gb::ILISTUNIT, NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  std::vector<LakeColumn> columns;
  for (int L = 1; L <= lk::NLAKES; ++L) {
    plat::wfmt(IOUT, "(/,/,1X,'STAGE/VOLUME RELATION FOR LAKE',I3,/,/,6X,'STAGE',8X,'VOLUME',8X,'AREA',/)", L);
    for (int r = 1; r <= lk::NTABROWS; ++r) lk::LKTABAREA(r, L) = 0.0;
    const float BOTTOM = lk::LKBOTTOM(L);
    // The table spans at least 40 length units, or up to the highest layer 1 top among the lake's
    // cells. With a bottom of 100 and a top of 130 it spans 100 to 140; with a top of 175 it spans
    // 100 to 175, a step of 0.5.
    float TOP = BOTTOM + 40.0f;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (lk::LKARR(j, i, 1) == L) TOP = std::max(TOP, top_of(j, i, 1));
    const float DELTA = (TOP - BOTTOM) / 150.0f;
    // Bottom of the lake water in each column of the lake: the lowest of the lake cells that
    // continue down from the lake's first cell in the column. A column without one has none.
    auto column_bottom = [&](int j, int i, float& bot) {
      // The search starts at the first cell of lake L but then follows cells of any lake number,
      // so a lake beneath L in the same column lowers the bottom found.
      int k = 1;
      while (k <= NLAY && lk::LKARR(j, i, k) != L) ++k;
      if (k > NLAY) return false;
      while (k < NLAY && lk::LKARR(j, i, k + 1) > 0) ++k;
      bot = bottom_of(j, i, k);
      return true;
    };
    // The lake's columns with their areas and water bottoms, in row order, found once for all rows.
    columns.clear();
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        float bot = 0.0f;
        if (column_bottom(j, i, bot)) columns.push_back({gb::DELR(j) * gb::DELC(i), gb::DELR(j), gb::DELC(i), bot});
      }
    float S = BOTTOM;
    for (int r = 1; r <= lk::NTABROWS; ++r) {
      // Volume is a running sum: each row starts from the one below and adds only the slab between
      // the two stages.
      if (r > 1) lk::LKTABVOL(r, L) = lk::LKTABVOL(r - 1, L);
      for (const LakeColumn& c : columns) {
        if (r == 1) {
          // Row 1 takes the area of the columns whose floor is at the lake's lowest level. The
          // small tolerance absorbs float rounding in the elevations.
          if (c.bot < BOTTOM + 0.0001f) {
            lk::LKTABAREA(1, L) += c.area;
            lk::LKTABSTG(1, L) = BOTTOM;
          }
          continue;
        }
        const float d = S - c.bot;
        if (d > 0.0f) {
          lk::LKTABAREA(r, L) += c.area;
          lk::LKTABSTG(r, L) = S;
          // A column adds a slab of full thickness DELTA as soon as the stage passes its floor.
          // With DELTA 0.5, a floor at 100.3 and an area of 1000, the row at stage 100.5 adds 500.
          if (d > 0.0001f) lk::LKTABVOL(r, L) += c.delr * DELTA * c.delc;
        }
      }
      plat::wfmt(IOUT, "(3(1X,1P,E13.5))", lk::LKTABSTG(r, L), lk::LKTABVOL(r, L), lk::LKTABAREA(r, L));
      S += DELTA;
    }
    UWRITEFMT(IOUT, "(120X)");
    // For a transient period the stage limits are the lake bottom and S, which after the loop
    // stands one DELTA above the last tabulated stage.
    if (gb::ISTEADY(KPER) == 0) {
      lk::LKSSMIN(L) = lk::LKBOTTOM(L);
      lk::LKSSMAX(L) = S;
    }
  }
}

// Aquifer properties of the flow package in use for the conductances.
struct AquiferProps {
  // For kind 1 the pointers below stay null, because conductances reads the BCF arrays directly
  // and leaves that branch before it would use them. The pointers own nothing.
  int kind = 0;  // 1 BCF, 2 LPF, 3 UPW
  const plat::Array3<float>* hk = nullptr;
  const plat::Array3<float>* vka = nullptr;
  const plat::Array3<float>* vkcb = nullptr;
  const plat::Array3<float>* hani = nullptr;
  const plat::Array1<int>* layvka = nullptr;
  const plat::Array1<float>* chani = nullptr;
};

const char* const COND_HEADING =
    "(/,/,9X,'C',15X,'INTERFACE CONDUCTANCES BETWEEN LAKE AND ','AQUIFER CELLS',/,3X,'L',5X,'O',10X,'(IF TYPE = 6, "
    "CONDUCTANCE (L^2/T) IS ','BETWEEN AQUIFER CELL AND OVERLYING LAKE CELL.)',/,3X,'A',5X,'L',2X,'L',2X,'T',4X,'(IF "
    "TYPE = 1 TO 4, CONDUCTANCES ARE PER UNIT SATURATED ','THICKNESS (L/T).)',/,3X,'Y',2X,'R',2X,'U',2X,'A',2X,'Y',/,"
    "3X,'E',2X,'O',2X,'M',2X,'K',2X,'P',24X,'LAKEBED',6X,'C O N D U C T A N C E S',/,3X,'R',2X,'W',2X,'N',2X,'E',2X,"
    "'E',5X,'DELTA Y',3X,'DELTA X',2X,'LEAKANCE',3X,'LAKEBED',3X,'AQUIFER',2X,'COMBINED',/,1X,79('_'))";

void row6(int n, float cl, float ca, float c) {
  const int k = lk::LKIFLIST(1, n), i = lk::LKIFLIST(2, n), j = lk::LKIFLIST(3, n);
  plat::wfmt(gb::ILISTUNIT, "(1X,5I3,2X,1P,6E10.2)", k, i, j, lk::LKIFLIST(4, n), lk::LKIFLIST(5, n), gb::DELC(i),
             gb::DELR(j), lk::LKIFLEAK(n), cl, ca, c);
}

// Prints the same columns as row6 but leaves the aquifer field blank, for interfaces whose
// conductance rests on the lakebed alone.
void row_blank_aquifer(int n, float cl, float c) {
  const int k = lk::LKIFLIST(1, n), i = lk::LKIFLIST(2, n), j = lk::LKIFLIST(3, n);
  plat::wfmt(gb::ILISTUNIT, "(1X,5I3,2X,1P,4E10.2,10X,E10.2)", k, i, j, lk::LKIFLIST(4, n), lk::LKIFLIST(5, n),
             gb::DELC(i), gb::DELR(j), lk::LKIFLEAK(n), cl, c);
}

// Lateral conductance per unit saturated thickness through the aquifer half-cell: conductivity
// hk and, across rows, the anisotropy a.
void lateral(int n, float hk, float a) {
  const int i = lk::LKIFLIST(2, n), j = lk::LKIFLIST(3, n);
  // Maps types 1 and 2 to class 1 (along a row), 3 and 4 to class 2 (along a column) and 6 to
  // class 3 (vertical).
  const int cls = (lk::LKIFLIST(5, n) + 1) / 2;
  float cl, ca;
  if (cls == 1) {
    cl = lk::LKIFLEAK(n) * gb::DELC(i);
    // The factor 2 stands for the half-cell distance from the face to the cell centre. With hk 10,
    // DELR 100, DELC 50 and leakance 0.1, ca is 10, cl is 5 and the combined value is about 3.33.
    ca = 2.0f * hk * gb::DELC(i) / gb::DELR(j);
  } else {
    cl = lk::LKIFLEAK(n) * gb::DELR(j);
    ca = a * 2.0f * gb::DELR(j) * hk / gb::DELC(i);
  }
  // When either part is zero nothing is stored, so the caller must have set the conductance to
  // zero beforehand.
  if (cl > 0.0f && ca > 0.0f) lk::LKIFCOND(n) = 1.0f / (1.0f / cl + 1.0f / ca);
  row6(n, cl, ca, lk::LKIFCOND(n));
}

// Needs the finished interface list. Vertical conductances are complete values, while lateral ones
// are per unit of saturated thickness and are multiplied by that thickness when the seepage is
// computed.
void conductances(const AquiferProps& p) {
  const int IOUT = gb::ILISTUNIT, NLAY = gb::NLAY;
  UWRITEFMT(IOUT, COND_HEADING);
  bool confined_lateral = false, vertical_leakance = false;
  for (int n = 1; n <= lk::NLKIFACE; ++n) {
    const int k = lk::LKIFLIST(1, n), i = lk::LKIFLIST(2, n), j = lk::LKIFLIST(3, n);
    const int cls = (lk::LKIFLIST(5, n) + 1) / 2;
    const float leak = lk::LKIFLEAK(n);
    // Paths that leave early keep this zero, and the stage solution passes over an interface with
    // no conductance.
    lk::LKIFCOND(n) = 0.0f;
    const bool to_bottom = k == NLAY && is_lake(j, i, k);
    if (p.kind == 1) {
      namespace bp = bcf_property_block;
      const bool wet = bp::WETTING_FLAG != 0 && NLAY > 1;
      if (cls != 3) {
        if (gb::LAYTRANHD(k) != 0) {
          // HYD_COND_ROWS has planes only for layers of type 1 or 3, so the plane number is a
          // count of those layers down to k. With types 0, 1, 2, 3, layer 4 uses plane 2.
          int slice = 0;
          for (int l = 1; l <= k; ++l)
            if (bp::LAYCON(l) == 1 || bp::LAYCON(l) == 3) ++slice;
          lateral(n, bp::HYD_COND_ROWS(j, i, slice), bp::COL_ROW_ANISOTROPY(k));
        } else {
          lk::LKIFCOND(n) = leak * (cls == 1 ? gb::DELC(i) : gb::DELR(j));
          row_blank_aquifer(n, lk::LKIFCOND(n), lk::LKIFCOND(n));
          confined_lateral = true;
        }
        continue;
      }
      if (to_bottom || !(leak > 0.0f)) {
        if (wet && k > 1)
          row6(n, 0.0f, 2.0f * bp::COND_VERT_WET(j, i, k - 1), 0.0f);
        else
          row_blank_aquifer(n, 0.0f, 0.0f);
        continue;
      }
      vertical_leakance = true;
      const float cl = leak * gb::DELC(i) * gb::DELR(j);
      if (!wet || k < 2) {
        lk::LKIFCOND(n) = cl;
        row_blank_aquifer(n, cl, cl);
      } else {
        const float cv = bp::COND_VERT_WET(j, i, k - 1);
        // The aquifer side counts as twice cv, hence the resistance 0.5 / cv. With cv 4 and cl 8
        // the result is 1 / (0.125 + 0.125) = 4. The earlier test on leak keeps cl above zero.
        lk::LKIFCOND(n) = cv > 0.0f ? 1.0f / (0.5f / cv + 1.0f / cl) : 0.0f;
        row6(n, cl, 2.0f * cv, lk::LKIFCOND(n));
      }
      continue;
    }
    const float hk = (*p.hk)(j, i, k);
    if (cls != 3) {
      float a = 1.0f;
      if (cls == 2) {
        // A positive value is the anisotropy of the whole layer. A negative one names a plane of
        // hani, so -2 reads plane 2. Zero gives an anisotropy of 0, and the conductance across
        // rows then stays 0.
        const float ch = (*p.chani)(k);
        const int slice = static_cast<int>(-ch);
        a = ch > 0.0f ? ch : (slice >= 1 ? (*p.hani)(j, i, slice) : 0.0f);
      }
      lateral(n, hk, a);
      continue;
    }
    // The k < 2 test also protects the reads of layer k - 1 further down.
    if (to_bottom || !(leak > 0.0f) || k < 2) {
      row6(n, 0.0f, 0.0f, 0.0f);
      continue;
    }
    const float cl = gb::DELR(j) * leak * gb::DELC(i);
    float vk = (*p.vka)(j, i, k);
    // A nonzero flag means vka holds the ratio of horizontal to vertical conductivity: hk 10 with
    // ratio 5 gives 2.
    if ((*p.layvka)(k) != 0) vk = vk > 0.0f ? hk / vk : 0.0f;
    if (!(vk > 0.0f)) continue;
    // Flow passes through half the cell's thickness. With an area of 5000, vk 2 and a thickness of
    // 20 this is 1000.
    float ca = gb::DELC(i) * gb::DELR(j) * vk / (0.5f * (top_of(j, i, k) - bottom_of(j, i, k)));
    const int bed = gb::LAYCONFBED(k - 1);
    if (bed != 0) {
      const float vb = (*p.vkcb)(j, i, bed);
      if (!(vb > 0.0f)) continue;
      // The bed fills the gap between the bottom of layer k - 1 and the top of layer k. Its
      // resistance is added in series: a 5 thick bed with vb 0.01 over an area of 5000 conducts
      // 10, which cuts 1000 to about 9.9.
      const float t = bottom_of(j, i, k - 1) - top_of(j, i, k);
      ca = 1.0f / (1.0f / (gb::DELC(i) * vb * gb::DELR(j) / t) + 1.0f / ca);
    }
    lk::LKIFCOND(n) = 1.0f / (1.0f / cl + 1.0f / ca);
    row6(n, cl, ca, lk::LKIFCOND(n));
  }
  if (confined_lateral || vertical_leakance) {
    UWRITEFMT(IOUT,
              "(/,/,5X,'NOTE: INFORMATION ABOUT CALCULATED LAKE/AQUIFER CONDUCTANCES WHEN USING BCF PACKAGE FOLLOWS: ',/)");
    if (confined_lateral)
      UWRITEFMT(IOUT,
                "(1X,'NODE(S) ADJACENT TO LAKE IN CONFINED LAYER:',/,1X,'LAKE/AQUIFER CONDUCTANCES BASED SOLELY ON "
                "LAKEBED SPECIFICATION',/)");
    if (vertical_leakance)
      UWRITEFMT(IOUT,
                "(1X,'IF WETDRY FLAG NOT TURNED ON, VERTICAL LEAKANCES ARE NOT SAVED:',/,1X,'THEREFORE, LAKE/AQUIFER "
                "CONDUCTANCES ARE BASED SOLELY ON LAKEBED SPECIFICATION',/)");
    UWRITEFMT(IOUT, "(/,/)");
  }
}

}  // namespace

// The order matters: the bottoms are read from the interface list, and the tables start from the
// bottoms. The tables are built here only when LKTABFLAG is 0.
void SGWF2LAK7INTERFACES(int KPER) {
  interface_list();
  lake_bottoms();
  if (lk::LKTABFLAG == 0) grid_tables(KPER);
}

// Picks the property arrays by the first positive argument, in the order BCF, LPF, HUF, UPW, and
// stops the run for HUF or for none. The interface list must already exist.
void SGWF2LAK7COND(int IBCF, int ILPF, int IHUF, int IUPW) {
  const int IOUT = gb::ILISTUNIT;
  AquiferProps p;
  if (IBCF > 0) {
    p.kind = 1;
  } else if (ILPF > 0) {
    namespace lp = lpf_property_block;
    // The values are matched by position, so their order must follow the members of AquiferProps.
    p = {2, &lp::HK, &lp::VKA, &lp::VKCB, &lp::HANI, &lp::LAYVKA, &lp::CHANI};
  } else if (IHUF > 0) {
    plat::wlist(IOUT, "HUF and LAK cannot be used together in a simulation");
    plat::wlist(IOUT, "Program stopping.");
    USTOPMSG("HUF and LAK cannot be used together in a simulation");
  } else if (IUPW > 0) {
    namespace up = upw_property_block;
    p = {3, &up::HK, &up::VKA, &up::VKCB, &up::HANI, &up::LAYVKA, &up::CHANI};
  } else {
    plat::wlist(IOUT, "LAK Package requires BCF, LPF, UPW, or HUF");
    USTOPMSG(" ");
  }
  conductances(p);
}

void GWF2LAK7SFR7RPS(int ISFR) {
  namespace sn = sfr_stream_network;
  const int IOUT = gb::ILISTUNIT, NSS = sn::NSS;
  if (gb::NCELLS < 2 * lk::NLAKES) {
    plat::wlist(IOUT, "***NLAKES too large for BUFF in Subroutine GWF2LAK7SFR7RPS***  STOP EXECUTION");
    USTOPMSG(" ");
  }
  // The lists are rebuilt from the links the stream network holds now: a segment unlinked since
  // the last period no longer belongs to its old lake.
  lk::LKSEGCOUNT.fill(0);
  // Zero marks an empty slot. The stage solution scans each lake up to the largest count of any
  // lake and skips the zeros.
  lk::LKINSEG.fill(0);
  lk::LKOUTSEG.fill(0);
  lk::MXLKINSEG = lk::MXLKOUTSEG = 0;
  // Must run before L is used as an index, because the link number comes from the stream input and
  // may exceed the number of lakes.
  auto check_lake = [&](int s, int L, const char* link) {
    if (L <= lk::NLAKES) return;
    plat::wfmt(IOUT, "(1X,/,1X,'STREAM SEGMENT',I6,' ',A,' LAKE',I6,', BUT THE LAKE PACKAGE HAS ONLY',I6,' LAKES')", s,
               link, L, lk::NLAKES);
    USTOPMSG("LAK package: stream segment " + std::to_string(s) + " of file \"" + plat::unit_file_name(ISFR) + "\" " +
             link + " lake " + std::to_string(L) + ", which the lake file \"" +
             plat::unit_file_name(karstel_unit_table::unit(karstel_unit_table::Slot::LAK)) + "\" does not define");
  };
  for (int s = 1; s <= NSS; ++s) {
    // A negative link is a lake number with its sign turned. If segments 3 and 7 both have SEGOUT
    // -2, lake 2 gets them in inflow slots 1 and 2. One segment may have a lake at both ends.
    const int d = sn::SEGOUT(s), u = sn::SEGDIV(1, s);
    if (d < 0) {
      const int L = -d;
      check_lake(s, L, "FLOWS INTO");
      const int c = ++lk::LKSEGCOUNT(1, L);
      lk::LKINSEG(L, c) = s;
      lk::MXLKINSEG = std::max(lk::MXLKINSEG, c);
    }
    if (u < 0) {
      const int L = -u;
      check_lake(s, L, "DRAWS FROM");
      const int c = ++lk::LKSEGCOUNT(2, L);
      lk::LKOUTSEG(L, c) = s;
      lk::MXLKOUTSEG = std::max(lk::MXLKOUTSEG, c);
    }
  }
  auto list_lakes = [&](const plat::Array2<int>& segs, int row) {
    for (int L = 1; L <= lk::NLAKES; ++L) {
      const int c = lk::LKSEGCOUNT(row, L);
      if (c <= 0) continue;
      plat::FmtWriter w(IOUT, "(5X,I5,14X,100I5)");
      w << L;
      for (int n = 1; n <= c; ++n) w << segs(L, n);
    }
  };
  UWRITEFMT(IOUT, "(6X,'LAKE ',4X,'INFLOWING STREAM SEGMENT')");
  list_lakes(lk::LKINSEG, 1);
  plat::wfmt(IOUT, "(/,1X,'MAXIMUM NUMBER OF STREAMS INFLOWING TO A',' LAKE IS',I5,/)", lk::MXLKINSEG);
  UWRITEFMT(IOUT, "(6X,'LAKE ',4X,'OUTFLOWING STREAM',' SEGMENT')");
  list_lakes(lk::LKOUTSEG, 2);
  for (int s = 1; s <= NSS; ++s) {
    const int u = sn::SEGDIV(1, s);
    // Warns about a segment that draws from a lake with neither a computed-flow option (flag below
    // 1) nor a positive specified flow. The run goes on.
    if (u >= 0 || sn::SEGFLAGS(1, s) >= 1 || sn::SEGDATA(2, s) > 0.0f) continue;
    plat::wfmt(IOUT,
               "(/,' WARNING****  OUTFLOWING STREAM SEGMENT',I6,' FROM LAKE',I6,' HAS AN ICALC VALUE OF',I6,' AND FLOW "
               "INTO THE SEGMENT IS',E12.4,/,' NO OUTFLOW FROM THE LAKE INTO ','SEGMENT WILL BE SIMULATED',/,' SUGGEST "
               "CHANGING ICALC TO ANOTHER OPTION')",
               s, -u, sn::SEGFLAGS(1, s), sn::SEGDATA(2, s));
  }
  plat::wfmt(IOUT, "(/,1X,'MAXIMUM NUMBER OF STREAMS OUTFLOWING',' FROM A LAKE IS',I5,/)", lk::MXLKOUTSEG);
}
