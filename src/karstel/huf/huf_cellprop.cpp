// Cell properties of the hydrogeologic-unit flow package: wetting and drying of a layer, the
// placement of a unit among the layers, depth-decayed conductivity sums, vertical resistances
// between layer centres, the dead-node check, horizontal and vertical conductances, confined
// storage at set-up, the unit property printout, specific-yield storage of a convertible cell and
// the effective vertical conductivity of a layer. Arithmetic is single precision; heads are
// double and are compared with elevations as each step states.
#include <cmath>
#include <string>
#include <utility>

#include "karstel/flow/flow_shared.h"
#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/huf/gwf2huf7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace pb = karstel_parameter_block;
namespace hu = huf_unit_properties;

namespace {

// Thickness, in the model's length unit, under which a unit or a piece of it is skipped. It also
// drops the zero-thickness entries of units that are absent from a column.
constexpr float THINUNIT = 1.0e-4f;
// Status held by a cell between its rewetting and the end of the layer's pass. It keeps a freshly
// wetted cell from wetting its horizontal neighbours in the same pass, so wetting spreads at most
// one cell sideways per attempt.
constexpr int REWET = flow_shared::REWET_MARK;

float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }
// Elevation in the slot below a layer's bottom.
float next_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) + 1); }

// Top of a layer lowered to the cell's head where the layer is convertible and the head lies
// below the top (compared in double precision).
float effective_top(int j, int i, int k) {
  const float t = top_of(j, i, k);
  if (hu::LTHUF(k) != 0 && gb::HNEW(j, i, k) < static_cast<double>(t)) return static_cast<float>(gb::HNEW(j, i, k));
  return t;
}

// ---- Layer geometry of the column being evaluated ----

// Tops, bottoms, head-limited tops, the elevation below each bottom and the cell status of the
// layers of column (j, i), read once per column by the column pass.
void load_column(int j, int i) {
  const int NLAY = gb::NLAY;
  // The scratch arrays are sized on first use and again when the number of layers differs, so
  // calls for other columns of the same grid reuse them.
  if (hu::COLTOP.size() != NLAY) {
    hu::COLTOP.allocate(1, NLAY, 0.0f);
    hu::COLBOT.allocate(1, NLAY, 0.0f);
    hu::COLETOP.allocate(1, NLAY, 0.0f);
    hu::COLNEXT.allocate(1, NLAY, 0.0f);
    hu::COLIB.allocate(1, NLAY, 0);
  }
  for (int k = 1; k <= NLAY; ++k) {
    hu::COLTOP(k) = top_of(j, i, k);
    hu::COLBOT(k) = bottom_of(j, i, k);
    // The snapshot depends on the current heads and statuses. It must be reloaded after a cell
    // wets, dries or is eliminated, and whenever another column is evaluated.
    hu::COLETOP(k) = effective_top(j, i, k);
    // The slot below the last layer's bottom does not exist; nothing reads it there.
    hu::COLNEXT(k) = k < NLAY ? next_of(j, i, k) : hu::COLBOT(k);
    hu::COLIB(k) = gb::IBOUND(j, i, k);
  }
}

// Finds the first and last layers, KT and KB, that a unit occupies in the loaded column and trims
// TOPU and BOTU to them. With active layers 100 to 50 and 50 to 0, a unit from 120 to 30 becomes
// 100 to 30 with KT = 1 and KB = 2. KB is set only when FLAG returns 0.
void span_in_column(float& TOPU, float& BOTU, int& KT, int& KB, int& FLAG) {
  const int NLAY = gb::NLAY;
  if (NLAY < 1) {
    KT = 1;
    FLAG = 1;
    return;
  }
  // FLAG is an input here and an output below, so a caller has to set it again before each call.
  // With 1 on entry the dry part above the head of a convertible cell is cut off; otherwise the
  // full layer tops apply.
  const plat::Array1<float>& etop = FLAG == 1 ? hu::COLETOP : hu::COLTOP;
  KT = 0;
  for (int k = 1; k <= NLAY && KT == 0; ++k) {
    if (hu::COLIB(k) == 0) continue;
    const float t = etop(k);
    // A top that equals a layer's bottom belongs to the next layer, hence the strict test. A top
    // above the first active layer it can reach is lowered to that layer's top, which also skips
    // inactive layers above.
    if (TOPU <= t && TOPU > hu::COLBOT(k)) {
      KT = k;
    } else if (TOPU > t) {
      KT = k;
      TOPU = t;
    }
  }
  // The unit lies entirely at or below the bottoms of the active layers.
  if (KT == 0) {
    KT = NLAY + 1;
    FLAG = 1;
    return;
  }
  // Lowering the top can leave nothing of the unit. With the head at 70 in a layer from 100 to 50,
  // a unit from 90 to 75 gets TOPU = 70, below its own bottom, and does not count.
  if (BOTU >= TOPU) {
    FLAG = 1;
    return;
  }
  for (int k = KT; k <= NLAY; ++k) {
    if (hu::COLIB(k) == 0) continue;
    const float t = etop(k), b = hu::COLBOT(k);
    if (BOTU <= t && BOTU >= b) {
      KB = k;
      FLAG = 0;
      return;
    }
    // The bottom falls in a gap above layer k, either in inactive layers or in the dry part of
    // layer k. The unit then ends at the full top of layer k, not the head-limited one, so that
    // the piece above keeps its whole thickness.
    if (BOTU > t) {
      KB = k - 1;
      BOTU = hu::COLTOP(k);
      FLAG = 0;
      return;
    }
    if (k == NLAY && BOTU < b) {
      KB = NLAY;
      BOTU = b;
      FLAG = 0;
      return;
    }
  }
  // Reached when the last layer is inactive and the unit extends below the deepest active one; it
  // is cut at the bottom of that layer.
  for (int k = NLAY; k >= 1; --k)
    if (hu::COLIB(k) != 0) {
      KB = k;
      BOTU = hu::COLBOT(k);
      FLAG = 0;
      return;
    }
  FLAG = 1;
}

// This function and vka_in_column need load_column to have run for the same column, and a top and
// bottom already trimmed by span_in_column.
void kdepmean_in_column(int I, int J, float TOPU, float BOTU, int KT, int KB, int NU, float LAMBDA);
void vka_in_column(int I, int J, float TOPU, float BOTU, int NU, float LAMBDA);

// ---- Cells that dried or rewetted in one call ----

void print_conversions(flow_shared::CellConversions& c, int K, int KITER, int KSTP, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  // The heading appears once per conversion record, so the wetting and the drying of one layer
  // call share it.
  if (c.header_printed == 0) {
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(1X,'CELL CONVERSIONS FOR ITER.=',I3,'  LAYER=',I3,'  STEP=',I3,'  PERIOD=',I3,'   (ROW,COL)')",
               KITER, K, KSTP, KPER);
    c.header_printed = 1;
  }
  plat::FmtWriter w(IOUT, "(4X,5(A,'(',I3,',',I3,')   '))");
  for (int n = 0; n < c.count; ++n) w << c.text[n] << c.row[n] << c.col[n];
  w.end();
  c.count = 0;
}

void add_conversion(flow_shared::CellConversions& c, const char* text, int I, int J, int K, int KITER, int KSTP,
                    int KPER) {
  c.row[c.count] = I;
  c.col[c.count] = J;
  c.text[c.count] = text;
  // Entries are printed in lines of five and the buffer is then reused. The caller has to print a
  // last, partly filled line, which drying_pass does at its end.
  if (++c.count == 5) print_conversions(c, K, KITER, KSTP, KPER);
}

// Saturated thickness of every cell of layer K into CONDCOL; a cell with none dries. A cell
// whose thickness is 0 or less, also after the head is rounded to single precision, is dry.
void drying_pass(flow_shared::CellConversions& conv, int K, int KITER, int KSTP, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      // A zero thickness here keeps an inactive cell from contributing a transmissivity when
      // SGWF2HUF7HCOND reads CONDCOL.
      if (gb::IBOUND(j, i, K) == 0) {
        gb::CONDCOL(j, i, K) = 0.0f;
        continue;
      }
      double top = top_of(j, i, K);
      const float bot = bottom_of(j, i, K);
      float top_single = static_cast<float>(top);
      if (hu::LTHUF(K) != 0 && gb::HNEW(j, i, K) < top) {
        top = gb::HNEW(j, i, K);
        top_single = static_cast<float>(top);
      }
      const float thk = static_cast<float>(top - static_cast<double>(bot));
      // Both tests are needed because later steps work with single-precision thicknesses. With a
      // bottom of 100 and a head of 100.000001 the double difference is positive, but the head
      // rounds to 100 and the rounded thickness is 0, so the cell dries.
      if (thk > 0.0f && top_single - bot > 0.0f) {
        gb::CONDCOL(j, i, K) = thk;
        continue;
      }
      add_conversion(conv, "DRY", i, j, K, KITER, KSTP, KPER);
      gb::CONDCOL(j, i, K) = 0.0f;
      gb::HNEW(j, i, K) = gb::HDRYVAL;
      if (gb::IBOUND(j, i, K) < 0) {
        plat::write_line(IOUT, "");
        plat::wfmt(IOUT, "(1X,'CONSTANT-HEAD CELL WENT DRY',' -- SIMULATION ABORTED')");
        // The local top still holds the head that caused the drying; HNEW has already been
        // overwritten with the dry-cell value.
        plat::wlist(IOUT, top, bot, thk);
        plat::wfmt(IOUT, "(1X,'LAYER=',I2,'   ROW=',I3,'   COLUMN=',I3,'   ITERATION=',I3,'   TIME STEP=',I3,"
                         "'   STRESS PERIOD=',I3)",
                   K, i, j, KITER, KSTP, KPER);
        USTOPMSG(" ");
      }
      gb::IBOUND(j, i, K) = 0;
    }
  if (conv.count > 0) print_conversions(conv, K, KITER, KSTP, KPER);
}

void clear_rewet_marks(int K) {
  // Marks are set only in wettable layers, so other layers need no scan.
  if (hu::LAYWT(K) == 0) return;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j)
      if (gb::IBOUND(j, i, K) == REWET) gb::IBOUND(j, i, K) = 1;
}

// Callers divide by the tested value straight after their zero tests, so they depend on this
// function not returning, and it in turn on USTOPMSG ending the run.
[[noreturn]] void stop_vka(const char* what, int I, int J, int NU) {
  const int IOUT = gb::ILISTUNIT;
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(2X,A,I3,A,I3,A,I3,A,A)", what, I, " of column ", J, " of unit ", NU,
             " and vertical conductance cannot be calculated", " (STOP SGWF2HUF7VKA)");
  USTOPMSG(" ");
}

// ---- Column pass ----

void column_pass(int KITER, int KSTP, int KPER, int LVDAUNIT) {
  const int IOUT = gb::ILISTUNIT;
  // Storage sums are formed in the single call where iteration, step and period are all 0, and
  // only for a transient run. Later calls leave the storage capacities as they are.
  const bool setup_storage = gb::ITRANSIENT != 0 && KITER == 0 && KSTP == 0 && KPER == 0;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      // The parameter routines add to these values, so what the previous column left has to be
      // cleared first.
      for (int n = 1; n <= hu::NHGU; ++n)
        hu::CELLHK(n) = hu::CELLVK(n) = hu::CELLHANI(n) = hu::CELLSS(n) = hu::CELLKDEP(n) = 0.0f;
      if (LVDAUNIT != 0)
        for (int k = 1; k <= gb::NLAY; ++k) hu::LVDAANGLE(j, i, k) = 0.0f;
      huf_pop_type(hu::CELLHK, HUF_HK, i, j, 0, IOUT);
      huf_pop_type(hu::CELLHANI, HUF_HANI, i, j, 0, IOUT);
      // VK and VANI parameters share CELLVK. UNITVANI decides how it is read: 0 means a
      // conductivity, any other value a ratio of horizontal to vertical conductivity.
      huf_pop_type(hu::CELLVK, HUF_VK, i, j, 0, IOUT);
      huf_pop_type(hu::CELLVK, HUF_VANI, i, j, 0, IOUT);
      huf_pop_type(hu::CELLKDEP, HUF_KDEP, i, j, 0, IOUT);
      if (LVDAUNIT != 0) UHUF_LVDA_SUM(hu::LVDAANGLE, gb::NCOL, gb::NROW, gb::NLAY, i, j);
      // Specific storage serves only the storage sums of the set-up call.
      if (setup_storage) huf_pop_type(hu::CELLSS, HUF_SS, i, j, 0, IOUT);
      for (int n = 1; n <= hu::NHGU; ++n) {
        // A unit default applies where the parameters sum to exactly 0 at this column. A unit with
        // UNITHANI = 2 and no HANI parameter here gets a ratio of 2, while a nonzero parameter sum
        // replaces the default rather than adding to it.
        if (hu::UNITVANI(n) > 0.0f && hu::CELLVK(n) == 0.0f) hu::CELLVK(n) = hu::UNITVANI(n);
        if (hu::UNITHANI(n) > 0.0f && hu::CELLHANI(n) == 0.0f) hu::CELLHANI(n) = hu::UNITHANI(n);
      }
      // One load serves all units of the column, since nothing in the loop below changes heads or
      // statuses.
      load_column(j, i);
      for (int n = 1; n <= hu::NHGU; ++n) {
        float topu = hgu_top_thk(j, i, n, 1);
        const float thku = hgu_top_thk(j, i, n, 2);
        if (std::fabs(thku) < THINUNIT) continue;
        float botu = topu - thku;
        int kt = 0, kb = 0, flag = 1;
        // Conductivity belongs to the saturated part of the unit, so flag = 1 limits convertible
        // tops by the head. The call trims topu and botu in place.
        span_in_column(topu, botu, kt, kb, flag);
        if (flag == 1) continue;
        kdepmean_in_column(i, j, topu, botu, kt, kb, n, hu::CELLKDEP(n));
        vka_in_column(i, j, topu, botu, n, hu::CELLKDEP(n));
        if (!setup_storage) continue;
        // Confined storage covers the full layer thickness whatever the head, so the span is
        // sought again from the untrimmed unit with flag = 0.
        topu = hgu_top_thk(j, i, n, 1);
        botu = topu - thku;
        flag = 0;
        span_in_column(topu, botu, kt, kb, flag);
        if (flag == 1) continue;
        const float ss = hu::CELLSS(n);
        if (kt == kb) {
          hu::HUFSC1(j, i, kt) += (topu - botu) * ss;
        } else if (kt < kb) {
          // Each layer receives the thickness it shares with the unit times the specific storage.
          // A unit from 90 to 30 with 1.0E-5, across layers 100 to 50 and 50 to 0, adds 4.0E-4 to
          // the upper layer and 2.0E-4 to the lower.
          for (int k = kt; k <= kb; ++k) {
            const float ptop = k == kt ? topu : top_of(j, i, k);
            const float pbot = k == kb ? botu : bottom_of(j, i, k);
            const float piece = ptop - pbot;
            if (std::fabs(piece) < THINUNIT) continue;
            hu::HUFSC1(j, i, k) += piece * ss;
          }
        }
      }
    }
}

// Cells that no unit gives a horizontal conductivity (and, in layers without wetting, no
// vertical connection downward) become no-flow cells for the rest of the run.
void dead_nodes() {
  const int IOUT = gb::ILISTUNIT;
  bool elim = false;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, k) == 0 || hu::HUFHK(j, i, k) != 0.0f) continue;
        if (hu::LAYWT(k) == 0) {
          // HUFVKA is a resistance, so a nonzero value means that some unit links the cell to the
          // one below. It stays 0 in the last layer, where a cell without horizontal conductivity
          // is therefore always eliminated.
          if (gb::NLAY != 1 && hu::HUFVKA(j, i, k) != 0.0f) continue;
          elim = true;
        } else {
          // A threshold of 0 makes SGWF2HUF7WETLAYER pass over the cell, so it cannot be rewetted
          // later. The general explanation below is not printed for such cells alone.
          hu::WETDRY(j, i, hu::LAYWT(k)) = 0.0f;
        }
        gb::IBOUND(j, i, k) = 0;
        gb::HNEW(j, i, k) = gb::HNOFLO;
        plat::wfmt(IOUT, "(1X,'NODE (LAYER,ROW,COL)',3I4,' ELIMINATED BECAUSE ALL HYDRAULIC CONDUCTIVITIES TO NODE ARE 0')",
                   k, i, j);
      }
  if (!elim) return;
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(1X,'Nodes are often elminated for the following reasons:')");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(A,A)", "1) Hydrogeologic units are not continuous throughout the ",
             "model domain and gaps are present, or");
  plat::wfmt(IOUT, "(A,A)", "2) The parameters do not define the hydraulic properties ",
             "for the entire active model domain.");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(A,A)", "Check the HGU and parameter definition to make sure there ", "are not problems.");
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, "");
}

// Confined storage of the set-up call: the uppermost cells take the SYTP parameters when every
// layer is confined; every cell of the model then gets its storage capacity (times its area).
void storage_completion() {
  const std::vector<int>& sytp = huf_type_slots("SYTP");
  bool confined = true;
  for (int k = 1; k <= gb::NLAY; ++k)
    if (hu::LTHUF(k) != 0) confined = false;
  auto uppermost = [](int j, int i) {
    for (int k = 1; k <= gb::NLAY; ++k)
      if (gb::IBOUND(j, i, k) != 0) return k;
    return 0;
  };
  // SYTP values replace the specific-storage sum of the uppermost active cell, so that sum is
  // cleared before any cluster is added. Clusters that overlap then add up, each weighted by its
  // zone and multiplier.
  if (!sytp.empty() && confined) {
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (const int k = uppermost(j, i); k > 0) hu::HUFSC1(j, i, k) = 0.0f;
    for (int ip : sytp)
      for (int ic = pb::PRMLOC(1, ip); ic <= pb::PRMLOC(2, ip); ++ic)
        for (int i = 1; i <= gb::NROW; ++i)
          for (int j = 1; j <= gb::NCOL; ++j) {
            float f = 0.0f;
            UHUF_CLUSTER_MULT(f, j, i, pb::PRMCLUSTER(3, ic), pb::PRMCLUSTER(2, ic), ic);
            if (f == 0.0f) continue;
            if (const int k = uppermost(j, i); k > 0) hu::HUFSC1(j, i, k) += pb::PRMVALUE(ip) * f;
          }
  }
  // The sums so far are per unit of area. A sum of 6.0E-4 in a cell of 100 by 100 becomes a
  // capacity of 6. The product is formed in place, so it must be applied once, after all sums are
  // complete.
  for (int i = 1; i <= gb::NROW; ++i)
    for (int k = 1; k <= gb::NLAY; ++k)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (gb::IBOUND(j, i, k) != 0) hu::HUFSC1(j, i, k) = (gb::DELC(i) * hu::HUFSC1(j, i, k)) * gb::DELR(j);
}

// Property types of the print codes and the captions of the printed arrays.
constexpr const char* TYPES[5] = {"HK  ", "HANI", "VK  ", "SS  ", "SY  "};
// The first five captions follow the order of the print codes; the sixth takes the place of the
// third for a unit whose vertical property is given as a ratio.
constexpr const char* CAPTIONS[6] = {"   HYD. COND. ALONG ROWS", "  HORIZ. ANI. (COL./ROW)", "     VERTICAL HYD. COND.",
                                     "        SPECIFIC STORAGE", "          SPECIFIC YIELD", " HORIZ. TO VERTICAL ANI."};

// The unit property arrays that the print codes ask for.
void property_printout() {
  const int IOUT = gb::ILISTUNIT;
  for (int nu = 1; nu <= hu::NHGU; ++nu)
    for (int p = 1; p <= 5; ++p) {
      if (hu::HGUPRINT(p, nu) <= 0) continue;
      const int cap = (p == 3 && hu::UNITVANI(nu) > 0.0f) ? 6 : p;
      for (int j = 1; j <= gb::NCOL; ++j)
        for (int i = 1; i <= gb::NROW; ++i) {
          // CELLHK serves as scratch for whichever property is printed. This destroys the values
          // of the column pass, so the printout has to come after everything that needs them.
          hu::CELLHK(nu) = 0.0f;
          UHUF7POP(hu::CELLHK, TYPES[p - 1], i, j, nu, IOUT);
          if (cap == 6) UHUF7POP(hu::CELLHK, "VANI", i, j, nu, IOUT);
          float v = hu::CELLHK(nu);
          if (cap == 6 && v == 0.0f) v = hu::UNITVANI(nu);
          if (cap == 2 && hu::UNITHANI(nu) > 0.0f && v == 0.0f) v = hu::UNITHANI(nu);
          hu::HGUWORK(j, i, nu) = v;
        }
      plat::write_line(IOUT, "");
      plat::write_line(IOUT, "");
      plat::wfmt(IOUT, "(A,' FOR UNIT ',A10)", CAPTIONS[cap - 1], hu::HGUNAME(nu));
      UPRINT2DLABEL(layer_view(std::as_const(hu::HGUWORK), nu), gb::NCOL, gb::NROW, 0, IOUT, hu::HGUPRINT(p, nu),
                    CAPTIONS[cap - 1]);
    }
}

}  // namespace

// ---- Layer wetting and drying ----

void SGWF2HUF7WETLAYER(int K, int KITER, int KSTP, int KPER) {
  flow_shared::CellConversions conv;
  const int w = hu::LAYWT(K);
  // Iteration 0 passes this test too, so wetting is also tried in the set-up call. WETITER must
  // not be 0.
  if (w != 0 && KITER % hu::WETITER == 0) {
    const int NCOL = gb::NCOL, NROW = gb::NROW;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (gb::IBOUND(j, i, K) != 0) continue;
        const float wd = hu::WETDRY(j, i, w);
        if (wd == 0.0f) continue;
        const float bot = bottom_of(j, i, K);
        // The size of WETDRY is the rise above the cell bottom that a neighbour's head must reach.
        // Its sign selects the neighbours: a positive value admits the cell below and the four
        // horizontal ones, a negative value the cell below alone.
        const float turnon = bot + std::fabs(wd);
        bool wet = false;
        float htmp = 0.0f;
        auto try_cell = [&](int jj, int ii, int kk, bool horizontal) {
          if (wet) return;
          const int ib = gb::IBOUND(jj, ii, kk);
          // Inactive and constant-head cells never trigger wetting. The first neighbour that
          // qualifies supplies the head, so the order of the calls below (lower cell, then left,
          // right, back and front) matters when several would do.
          if (ib <= 0 || (horizontal && ib == REWET)) return;
          const float h = static_cast<float>(gb::HNEW(jj, ii, kk));
          if (h >= turnon) {
            wet = true;
            htmp = h;
          }
        };
        if (K != gb::NLAY) try_cell(j, i, K + 1, false);
        if (wd > 0.0f) {
          if (j > 1) try_cell(j - 1, i, K, true);
          if (j < NCOL) try_cell(j + 1, i, K, true);
          if (i > 1) try_cell(j, i - 1, K, true);
          if (i < NROW) try_cell(j, i + 1, K, true);
        }
        if (!wet) continue;
        // With a bottom of 10, a threshold of 2, a factor of 0.5 and a neighbour's head of 14, the
        // new head is 12 when taken from the neighbour and 11 when taken from the threshold.
        const float h = hu::IHDWET == 0 ? bot + hu::WETFACTOR * (htmp - bot) : bot + hu::WETFACTOR * std::fabs(wd);
        gb::HNEW(j, i, K) = h;
        gb::IBOUND(j, i, K) = REWET;
        add_conversion(conv, "WET", i, j, K, KITER, KSTP, KPER);
      }
  }
  // Drying follows wetting in the same call and runs even when no wetting is tried. It fills
  // CONDCOL with thicknesses, and it dries again a cell whose new head is not above its bottom, as
  // happens with a factor of 0.
  drying_pass(conv, K, KITER, KSTP, KPER);
  clear_rewet_marks(K);
}

// ---- Placement of a unit ----

void SGWF2HUF7UNITSPAN(int I, int J, float& TOPU, float& BOTU, int& KT, int& KB, int& FLAG) {
  // Entry for callers outside the column pass; it reloads the column each time, so the current
  // heads and statuses are used.
  load_column(J, I);
  span_in_column(TOPU, BOTU, KT, KB, FLAG);
}

// ---- Depth decay and the horizontal sums ----

float huf_multkdep(float GS, float TOPP, float BOTP, float LAMBDA) {
  if (LAMBDA == 0.0f) return 1.0f;
  const float d1 = GS - TOPP, d2 = GS - BOTP;
  // A piece thin against its mean depth takes no decay; the test is relative so that a piece
  // centred on the ground surface never divides by zero.
  if (std::fabs(2.0f * (d2 - d1)) <= 1.0e-6f * std::fabs(d1 + d2)) return 1.0f;
  // This is the integral of the decay over the piece divided by its thickness; 2.3025851 is the
  // natural logarithm of 10. For a piece from the ground surface to a depth of 100 with LAMBDA =
  // 0.01 it gives (0.1 - 1) / -2.3025851, about 0.39.
  return (std::pow(10.0f, -LAMBDA * d2) - std::pow(10.0f, -LAMBDA * d1)) / (-2.3025851f * LAMBDA * (d2 - d1));
}

namespace {

void kdepmean_in_column(int I, int J, float TOPU, float BOTU, int KT, int KB, int NU, float LAMBDA) {
  const float gs = hu::GROUNDSURF(J, I);
  const float hk = hu::CELLHK(NU), hani = hu::CELLHANI(NU);
  auto add = [&](int k, float ptop, float pbot) {
    // The sums are conductivity times thickness. SGWF2HUF7CELLPROP later divides them by the
    // saturated thickness of the cell unless LVDA is in use. HUFHKCC receives the same term times
    // the anisotropy, so a unit with a ratio of 0 adds nothing along columns.
    const float v = hk * (ptop - pbot) * huf_multkdep(gs, ptop, pbot, LAMBDA);
    hu::HUFHK(J, I, k) += v;
    hu::HUFHKCC(J, I, k) += v * hani;
  };
  if (KT == KB) {
    add(KT, TOPU, BOTU);
    return;
  }
  for (int k = KT; k <= KB; ++k) {
    const float ptop = k == KT ? TOPU : hu::COLETOP(k);
    const float pbot = k == KB ? BOTU : hu::COLBOT(k);
    // The test is not on the absolute value, so a piece whose head-limited top lies below its
    // bottom is dropped as well.
    if (ptop - pbot < 1.0e-4f) continue;
    add(k, ptop, pbot);
  }
}

}  // namespace

// Adds to HUFHK and HUFHKCC without clearing them, so a second call for the same unit counts it
// twice.
void SGWF2HUF7KDEPMEAN(int I, int J, float TOPU, float BOTU, int KT, int KB, int NU, float LAMBDA) {
  load_column(J, I);
  kdepmean_in_column(I, J, TOPU, BOTU, KT, KB, NU, LAMBDA);
}

// ---- Vertical resistance ----

namespace {

// Adds the unit's share of the vertical resistance between the centres of adjacent layers. It
// first finds the intervals in which the unit starts and ends, then adds thickness over
// conductivity for the piece inside each. Units in series add up in HUFVKA, from which
// SGWF2HUF7CELLPROP forms the conductance.
void vka_in_column(int I, int J, float TOPU, float BOTU, int NU, float LAMBDA) {
  const int NLAY = gb::NLAY;
  if (NLAY == 1) return;
  auto C = [&](int k) { return (hu::COLETOP(k) + hu::COLBOT(k)) * 0.5f; };
  // End of the interval that starts at C(k): the midpoint between the bottom of layer k and the
  // next elevation slot. Unlike C(k), it does not follow the head.
  auto D = [&](int k) { return (hu::COLBOT(k) + hu::COLNEXT(k)) * 0.5f; };
  auto both_active = [&](int k) { return hu::COLIB(k) != 0 && hu::COLIB(k + 1) != 0; };
  int first = 0;
  for (int k = 1; k <= NLAY - 1 && first == 0; ++k) {
    if (!both_active(k)) continue;
    const float c = C(k);
    // A unit that ends at or above the centre of the first usable layer touches none of the
    // intervals, which all lie below that point.
    if (TOPU > c && BOTU >= c) return;
    if ((TOPU > c && BOTU < c) || (TOPU <= c && TOPU >= D(k))) first = k;
  }
  if (first == 0) return;
  int last = 0;
  for (int l = first; l <= NLAY - 1 && last == 0; ++l) {
    const float c = C(l), d = D(l);
    if (c >= BOTU && BOTU >= d) {
      last = l;
    } else if (l == NLAY - 1) {
      // At the last pair of layers a unit can reach past the lower centre. It then counts down to
      // that centre, and not at all if it starts at or below it.
      if (d < TOPU && d > BOTU) {
        last = l;
      } else if (d >= TOPU && d > BOTU) {
        return;
      }
    }
  }
  if (last == 0) return;
  for (int k = first; k <= last; ++k) {
    if (!both_active(k)) continue;
    const float c = C(k);
    const float upper = TOPU < c ? TOPU : c;
    float point = D(k);
    const float b = hu::COLBOT(k);
    // When the head of a convertible lower cell is below the bottom of layer k, the path ends at
    // that bottom and the lower half adds no resistance. With layers 100 to 50 and 50 to 0 and a
    // lower head of 40, it ends at 50 instead of 25.
    if (hu::LTHUF(k + 1) != 0 && static_cast<float>(gb::HNEW(J, I, k + 1)) < b) point = b;
    const float lower = BOTU > point ? BOTU : point;
    const float thk = upper - lower;
    if (thk <= 0.0f) continue;
    if (hu::UNITVANI(NU) != 0.0f) {
      const float m = huf_multkdep(hu::GROUNDSURF(J, I), upper, lower, LAMBDA);
      if (hu::CELLHK(NU) == 0.0f) stop_vka("Horizontal K is zero in row ", I, J, NU);
      if (m == 0.0f) stop_vka("MULTKDEP is zero in row ", I, J, NU);
      // The vertical conductivity is the decayed horizontal one divided by the ratio. A piece of
      // 20 with HK = 10, a ratio of 5 and no decay adds 20 * 5 / 10 = 10. Depth decay acts on this
      // branch only; a VK given directly is used as it stands.
      hu::HUFVKA(J, I, k) += thk * hu::CELLVK(NU) / (m * hu::CELLHK(NU));
    } else {
      if (hu::CELLVK(NU) == 0.0f) stop_vka("Vertical K is zero in row ", I, J, NU);
      hu::HUFVKA(J, I, k) += thk / hu::CELLVK(NU);
    }
  }
}

}  // namespace

void SGWF2HUF7VKA(int I, int J, float TOPU, float BOTU, int NU, float LAMBDA) {
  load_column(J, I);
  vka_in_column(I, J, TOPU, BOTU, NU, LAMBDA);
}

// ---- Horizontal conductances ----

void SGWF2HUF7HCOND(int K, int KITER, int KSTP, int KPER) {
  flow_shared::CellConversions conv;
  // Fills CONDCOL with the saturated thickness of the layer's cells, which the loop below reads
  // before it replaces them with conductances. Cells eliminated since the last fill get 0.
  drying_pass(conv, K, KITER, KSTP, KPER);
  clear_rewet_marks(K);
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      if (gb::IBOUND(j, i, K) == 0 || hu::HUFHK(j, i, K) == 0.0f) {
        gb::CONDROW(j, i, K) = 0.0f;
        gb::CONDCOL(j, i, K) = 0.0f;
        continue;
      }
      // CONDCOL still holds thickness at this cell and at the neighbours to the right and the
      // front, because the loops run upward and overwrite only cells already visited. Reversing
      // either loop would read conductances as thicknesses.
      const float thk = gb::CONDCOL(j, i, K);
      const float t = hu::HUFHK(j, i, K) * thk;
      const float tc = thk * hu::HUFHKCC(j, i, K);
      // Harmonic means of the two transmissivities; two zero terms give no conductance.
      float cr = 0.0f, cc = 0.0f;
      if (j < NCOL && gb::IBOUND(j + 1, i, K) != 0) {
        const float t2 = hu::HUFHK(j + 1, i, K) * gb::CONDCOL(j + 1, i, K);
        const float den = t * gb::DELR(j + 1) + gb::DELR(j) * t2;
        // With cells of 100 by 100 and transmissivities of 200 and 50 this gives 2 * 100 * 200 *
        // 50 / 25000 = 80. The result belongs to the face between this cell and the next one in
        // the row.
        if (den > 0.0f) cr = (gb::DELC(i) * 2.0f * t * t2) / den;
      }
      if (i < NROW && gb::IBOUND(j, i + 1, K) != 0) {
        const float tc2 = hu::HUFHKCC(j, i + 1, K) * gb::CONDCOL(j, i + 1, K);
        const float den = gb::DELC(i + 1) * tc + gb::DELC(i) * tc2;
        if (den > 0.0f) cc = (gb::DELR(j) * 2.0f * tc * tc2) / den;
      }
      gb::CONDROW(j, i, K) = cr;
      gb::CONDCOL(j, i, K) = cc;
    }
}

// ---- The cell-property routine ----

void SGWF2HUF7CELLPROP(int KITER, int KSTP, int KPER, int LVDAUNIT) {
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  // Wetting and drying of all layers come first, because the unit spans and sums below depend on
  // the resulting heads and statuses.
  for (int k = 1; k <= NLAY; ++k) SGWF2HUF7WETLAYER(k, KITER, KSTP, KPER);
  hu::HUFHK.fill(0.0f);
  hu::HUFHKCC.fill(0.0f);
  hu::HUFVKA.fill(0.0f);
  if (gb::ITRANSIENT != 0 && KITER == 0) hu::HUFSC1.fill(0.0f);
  column_pass(KITER, KSTP, KPER, LVDAUNIT);
  dead_nodes();
  // Area over resistance: a cell of 100 by 100 with a resistance of 10 gets 1000. A resistance of
  // 0 means that no unit joined the two centres, so it gives no conductance rather than an
  // unlimited one.
  if (NLAY > 1)
    for (int i = 1; i <= NROW; ++i)
      for (int k = 1; k <= NLAY - 1; ++k)
        for (int j = 1; j <= NCOL; ++j)
          gb::CONDVERT(j, i, k) = (gb::IBOUND(j, i, k) != 0 && hu::HUFVKA(j, i, k) > 0.0f)
                                      ? (gb::DELC(i) * gb::DELR(j)) / hu::HUFVKA(j, i, k)
                                      : 0.0f;
  if (LVDAUNIT == 0) {
    for (int k = 1; k <= NLAY; ++k) {
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          if (gb::IBOUND(j, i, k) == 0) continue;
          float top = top_of(j, i, k);
          if (hu::LTHUF(k) != 0 && gb::HNEW(j, i, k) < static_cast<double>(top))
            top = static_cast<float>(gb::HNEW(j, i, k));
          const float thk = top - bottom_of(j, i, k);
          // The drying pass has dried every cell without thickness; none is divided by 0.
          if (thk > 0.0f) {
            // Division by the same head-limited thickness that bounded the sums gives the mean
            // conductivity. In a saturated thickness of 50, 20 at 10 and 30 at 5 give 350 / 50 =
            // 7; a gap between units counts as zero conductivity.
            hu::HUFHK(j, i, k) = hu::HUFHK(j, i, k) / thk;
            hu::HUFHKCC(j, i, k) = hu::HUFHKCC(j, i, k) / thk;
          } else {
            hu::HUFHK(j, i, k) = hu::HUFHKCC(j, i, k) = 0.0f;
          }
        }
      SGWF2HUF7HCOND(k, KITER, KSTP, KPER);
    }
  } else {
    SGWF2HUF7LVDAHK();
    SGWF2HUF7LVDATENSOR();
    SGWF2HUF7LVDACOEF();
  }
  // Runs after the dead-node check, so that eliminated cells are not chosen as the uppermost
  // active cell of their column.
  if (gb::ITRANSIENT != 0 && KITER == 0 && KSTP == 0 && KPER == 0) storage_completion();
  if (KITER != 0) return;
  property_printout();
}

// ---- Specific-yield storage ----

void SGWF2HUF7SYSTOR(int MODE, int J, int I, int K, float TOP, float BOT, double HN, float HO, float TLED, float& C,
                     float& D, float AREA) {
  bool covered = false;
  const float s_area = TLED * AREA;
  const int NHGU = hu::NHGU;
  // Each specific-yield cluster is treated alone: its unit is cut to the cell, and the part of
  // that piece crossed between the two heads is drained or filled. Clusters that overlap add up.
  for (const hu::ClusterEntry& cl : huf_type_clusters(HUF_SY)) {
    const float S = s_area * cl.value;
    const int u = cl.unit;
    if (u < 1 || u > NHGU) continue;
    const float topu = hu::HGUTOPTHK(J, I, u), botu = topu - hu::HGUTOPTHK(J, I, u + NHGU);
    if ((TOP < topu && TOP <= botu) || (topu <= BOT && botu < BOT)) continue;
    const float tp = TOP < topu ? TOP : topu, bp = BOT > botu ? BOT : botu;
    const float m = huf_cluster_weight(J, I, cl.cluster, cl.zone, cl.mult);
    if (m <= 0.0f) continue;
    // Set for any weighted piece inside the cell, even if the heads do not cross it. The stop
    // below therefore concerns a cell without specific yield, not a step without drainage.
    covered = true;
    const float sc = S * m;
    const double tpd = tp, bpd = bp;
    const bool hn_in = HN > bpd && HN < tpd, ho_in = HO > bp && HO < tp;
    bool coef = false;
    // Terms by where the old and the new head lie; a head exactly on a boundary that it
    // passes through counts the whole part it crossed.
    if (HO > TOP) {
      // While the new head lies inside the piece its storage term is linear in HN, so sc goes to C
      // and the fixed part to D. For a piece from 50 to 20, sc = 2 and a head falling from 60 to
      // 30, D gains 100 and the release is 100 - 2 * 30 = 40.
      if (hn_in) {
        coef = true;
        D += sc * tp;
      } else if (HN <= bpd) {
        D += sc * (tp - bp);
      }
    } else if (HN > static_cast<double>(TOP)) {
      // The head rises through the cell top, so the rest of the piece fills completely. The terms
      // are negative, meaning water taken into storage, and do not depend on HN.
      if (ho_in) {
        D += sc * (HO - tp);
      } else if (HO <= bp) {
        D += sc * (bp - tp);
      }
    } else if (HN < static_cast<double>(HO)) {
      if (ho_in && hn_in) {
        coef = true;
        D += sc * HO;
      } else if (ho_in) {
        D += sc * (HO - bp);
      } else if (hn_in) {
        coef = true;
        D += sc * tp;
      } else if (HO >= tp && HN <= bpd) {
        D += sc * (tp - bp);
      }
    } else {
      if (ho_in && hn_in) {
        coef = true;
        D += sc * HO;
      } else if (ho_in) {
        D += sc * (HO - tp);
      } else if (hn_in) {
        coef = true;
        D += sc * bp;
      } else if (HO <= bp && HN >= tpd) {
        D += sc * (bp - tp);
      }
    }
    if (coef) {
      C += sc;
      // In budget mode the new head is known, so its share is subtracted at once and D becomes the
      // rate itself. In the other mode the caller combines C with the unknown head.
      if (MODE == 1) D = static_cast<float>(static_cast<double>(D) - static_cast<double>(sc) * HN);
    }
  }
  if (!covered) {
    plat::wfmt(gb::ILISTUNIT, "('Sy not defined for cell at (layer,row,column):',3(I4,','))", K, I, J);
    USTOPMSG(" ");
  }
}

// Gives the same result as SGWF2HUF7SYSTOR for the same arguments; huf_storage_rate calls it in
// budget mode.
void SGWF2HUF7SYSTOR2(int MODE, int J, int I, int K, float TOP, float BOT, double HN, float HO, float TLED, float& C,
                      float& D, float AREA) {
  SGWF2HUF7SYSTOR(MODE, J, I, K, TOP, BOT, HN, HO, TLED, C, D, AREA);
}

// ---- Effective vertical conductivity of a layer ----

namespace {

// Effective vertical conductivity of every cell of layer K. With stop set a zero conductivity
// that a piece needs, or a cell that no unit reaches, stops the run; without it such a cell
// gets 0 (no vertical conductivity).
void layer_vk(plat::Array2<float>& EFFVK, int K, bool stop) {
  // EFFVK gathers resistances over the units and is turned into conductivity at the end, so it
  // must be 0 on entry.
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  // Cells whose sum met a zero conductivity hold -1 until the conversion.
  auto blocked = [&](int j, int i, const char* what, int n) {
    if (stop) stop_vka(what, i, j, n);
    EFFVK(j, i) = -1.0f;
  };
  for (int n = 1; n <= hu::NHGU; ++n)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (gb::IBOUND(j, i, K) == 0) {
          EFFVK(j, i) = 0.0f;
          continue;
        }
        // A blocked cell stays blocked: adding the resistance of a later unit to -1 would hide the
        // zero conductivity.
        if (EFFVK(j, i) < 0.0f) continue;
        float topu = hgu_top_thk(j, i, n, 1);
        const float thku = hgu_top_thk(j, i, n, 2);
        if (std::fabs(thku) < THINUNIT) continue;
        float botu = topu - thku;
        int kt = 0, kb = 0, flag = 1;
        SGWF2HUF7UNITSPAN(i, j, topu, botu, kt, kb, flag);
        if (flag == 1 || K < kt || K > kb) continue;
        // The piece is measured over the unit as the span search trimmed it.
        float p = 0.0f, otop = 0.0f, obot = 0.0f;
        UHUF_OVERLAP_THICK(top_of(j, i, K), bottom_of(j, i, K), topu, topu - botu, p, otop, obot);
        if (p == 0.0f) continue;
        // These are the column pass's arrays used as scratch for one unit, so their earlier
        // contents are lost.
        hu::CELLHK(n) = hu::CELLVK(n) = hu::CELLKDEP(n) = 0.0f;
        if (hu::UNITVANI(n) != 0.0f) {
          UHUF7POP(hu::CELLHK, "HK  ", i, j, n, IOUT);
          UHUF7POP(hu::CELLVK, "VANI", i, j, n, IOUT);
          UHUF7POP(hu::CELLKDEP, "KDEP", i, j, n, IOUT);
          if (hu::UNITVANI(n) > 0.0f && hu::CELLVK(n) == 0.0f) hu::CELLVK(n) = hu::UNITVANI(n);
          // The decay is averaged over the whole trimmed unit, whereas vka_in_column averages it
          // over the piece.
          const float m = huf_multkdep(hu::GROUNDSURF(j, i), topu, botu, hu::CELLKDEP(n));
          if (hu::CELLHK(n) == 0.0f) {
            blocked(j, i, "Horizontal K is zero in row ", n);
          } else if (m == 0.0f) {
            blocked(j, i, "MULTKDEP is zero in row ", n);
          } else if (hu::CELLVK(n) == 0.0f) {
            blocked(j, i, "Vertical anisotropy is zero in row ", n);
          } else {
            EFFVK(j, i) += p * hu::CELLVK(n) / (m * hu::CELLHK(n));
          }
        } else {
          UHUF7POP(hu::CELLVK, "VK  ", i, j, n, IOUT);
          if (hu::CELLVK(n) == 0.0f) {
            blocked(j, i, "Vertical K is zero in row ", n);
          } else {
            EFFVK(j, i) += p / hu::CELLVK(n);
          }
        }
      }
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      if (gb::IBOUND(j, i, K) == 0) continue;
      // Catches cells that no unit reached, which hold 0, and blocked ones, which hold -1. With
      // stop set a blocked cell has already ended the run.
      if (!(EFFVK(j, i) > 0.0f)) {
        if (stop && EFFVK(j, i) == 0.0f) {
          plat::write_line(IOUT, "");
          plat::write_line(IOUT, "");
          plat::wfmt(IOUT, "(2X,'No hydrogeologic unit lies in row ',I3,' of column ',I3,' of layer ',I3,"
                           "' and vertical conductivity cannot be calculated (STOP SGWF2HUF7LAYERVK)')",
                     i, j, K);
          USTOPMSG(" ");
        }
        EFFVK(j, i) = 0.0f;
        continue;
      }
      // For a full cell of 50 with 20 at a conductivity of 2 and 30 at 1, the resistance is 10 +
      // 30 = 40 and the result 50 / 40 = 1.25.
      EFFVK(j, i) = (top_of(j, i, K) - bottom_of(j, i, K)) / EFFVK(j, i);
    }
}

}  // namespace

// The caller supplies EFFVK filled with 0; a missing or zero conductivity in an active cell stops
// the run.
void SGWF2HUF7LAYERVK(plat::Array2<float>& EFFVK, int KLAYER) { layer_vk(EFFVK, KLAYER, true); }

void huf_cell_vertical_conductivity() {
  plat::Array2<float> effvk(1, gb::NCOL, 1, gb::NROW, 0.0f);
  for (int k = 1; k <= gb::NLAY; ++k) {
    // One work array serves all layers, so the previous layer's conductivities must be cleared
    // before resistances are summed again.
    effvk.fill(0.0f);
    layer_vk(effvk, k, false);
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) hu::HUFVK(j, i, k) = effvk(j, i);
  }
}
