// Subsidence package for water-table aquifers, output: subsidence, compaction by layer and by
// system, vertical displacement, the stresses and their changes, void ratio, interbed thickness and
// centre elevations, printed and saved under the run's output-control flags.
#include <string>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/subsidence/gwf2swt7.h"
#include "karstel/subsidence/interbed_shared.h"
#include "platform/format.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace sw = swt_interbed_data;

// Names this package in the warnings of the step lookup and of the saves.
constexpr const char* kPackage = "SWT";

// Two systems may lie in one model layer, and the print that follows is given only that layer, so
// this line tells their arrays apart in the listing.
void system_header(int m) {
  plat::write_line(gb::ILISTUNIT, "");
  plat::wfmt(gb::ILISTUNIT, "(1X,' SYSTEM',I4,A)", m, " OF SUBWT INTERBEDS:");
}

}  // namespace

// Goes through the output items of one time step, each under its own print and save flags. Items
// that need arithmetic are built in gb::BUFF and written before a later item reuses it, so the
// order of the blocks matters and whatever BUFF held before is lost. The other items go out
// directly from the package's arrays.
void GWF2SWT7OUTPUT(int KSTP, int KPER, int IGRID) {
  SGWF2SWT7SETPTRS(IGRID);
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const int n = interbed_step_column(KPER, KSTP, sw::ISTPOFF, sw::SWOCFL.extent(2), kPackage, sw::OCWARNED);
  // Column 0 means that the step has no flags, so P and S must not index the table with it.
  if (n == 0) return;
  // Flags come in pairs, print before save: item 4 uses rows 7 and 8, item 13 rows 25 and 26.
  auto P = [&](int k) { return sw::SWOCFL(2 * k - 1, n) != 0; };
  auto S = [&](int k) { return sw::SWOCFL(2 * k, n) != 0; };
  auto print = [&](ArrayView<const float> a, const char* text, int layer, int item) {
    interbed_print(a, text, KSTP, KPER, layer, sw::IOCFMT(item));
  };
  auto save = [&](ArrayView<const float> a, const char* text, int layer, int item) {
    // SAVEWARNED counts from 0 and the items from 1, hence item - 1; each item has its own warning
    // flag.
    interbed_save(a, plat::Chr<16>(text), KSTP, KPER, layer, sw::IOCUNIT(item), kPackage, sw::SAVEWARNED[item - 1]);
  };
  // Items of one array per system.
  auto per_system = [&](int item, plat::Array3<float>& a, const char* text) {
    if (!P(item) && !S(item)) return;
    for (int m = 1; m <= sw::NSWTSYS; ++m) {
      if (P(item)) {
        system_header(m);
        print(layer_view(a, m), text, sw::LAYSYS(m), item);
      }
      // The save passes the system number m where the print passes the model layer, so records of
      // systems that share a layer stay distinct.
      if (S(item)) save(layer_view(a, m), text, m, item);
    }
  };
  // Items of one array per layer, straight from the package's storage.
  auto per_layer = [&](int item, plat::Array3<float>& a, const char* text) {
    for (int K = 1; K <= NLAY; ++K) {
      if (P(item)) print(layer_view(a, K), text, K, item);
      if (S(item)) save(layer_view(a, K), text, K, item);
    }
  };
  // Changes since the references; before the references exist (a steady first period) they are 0.
  auto change = [&](int item, plat::Array3<float>& now, plat::Array3<float>& ref, const char* text) {
    if (!P(item) && !S(item)) return;
    for (int K = 1; K <= NLAY; ++K)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) gb::BUFF(j, i, K) = sw::INITDONE != 0 ? now(j, i, K) - ref(j, i, K) : 0.0f;
    per_layer(item, gb::BUFF, text);
  };

  if (P(1) || S(1)) {
    // Only layer 1 of BUFF is used, because the compaction of all systems, whatever their layer,
    // adds up to one map: systems with 0.2 and 0.3 in a cell give 0.5.
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) gb::BUFF(j, i, 1) = 0.0f;
    for (int m = 1; m <= sw::NSWTSYS; ++m)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) gb::BUFF(j, i, 1) = gb::BUFF(j, i, 1) + sw::COMPSYS(j, i, m);
    if (P(1)) {
      plat::wfmt(gb::ILISTUNIT, "(A,A)", " The following subsidence array is the sum",
                 " of compaction values for all systems of interbeds:");
      print(layer_view(gb::BUFF, 1), "      SUBSIDENCE", 1, 1);
    }
    if (S(1)) save(layer_view(gb::BUFF, 1), "      SUBSIDENCE", 1, 1);
  }
  per_system(3, sw::COMPSYS, "SYSTM COMPACTION");
  if (P(2) || S(2) || P(4) || S(4)) {
    // Layers without a system are skipped by item 2 but must hold 0 in BUFF, since the
    // displacement sums below run through them.
    sw::LHASIB.fill(0);
    gb::BUFF.fill(0.0f);
    for (int m = 1; m <= sw::NSWTSYS; ++m) {
      const int L = sw::LAYSYS(m);
      sw::LHASIB(L) = 1;
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) gb::BUFF(j, i, L) = gb::BUFF(j, i, L) + sw::COMPSYS(j, i, m);
    }
    if (P(2))
      for (int K = 1; K <= NLAY; ++K)
        if (sw::LHASIB(K) != 0) print(layer_view(gb::BUFF, K), "LAYER COMPACTION", K, 2);
    if (S(2))
      for (int K = 1; K <= NLAY; ++K)
        if (sw::LHASIB(K) != 0) save(layer_view(gb::BUFF, K), "LAYER COMPACTION", K, 2);
    if (P(4) || S(4)) {
      // Sums upward in place, each layer adding the total already formed beneath it: compactions
      // 0.1, 0.2 and 0.3 from top to bottom become 0.6, 0.5 and 0.3. This overwrites the layer
      // compaction, so item 2 has to be written first.
      for (int K = NLAY - 1; K >= 1; --K)
        for (int i = 1; i <= NROW; ++i)
          for (int j = 1; j <= NCOL; ++j) gb::BUFF(j, i, K) = gb::BUFF(j, i, K) + gb::BUFF(j, i, K + 1);
      per_layer(4, gb::BUFF, "  Z DISPLACEMENT");
    }
  }
  per_layer(5, sw::PCSTRS, "PRECONSOL STRESS");
  change(6, sw::PCSTRS, sw::PCSINIT, "CHANGE IN PCSTRS");
  if (P(7) || S(7))
    for (int K = 1; K <= NLAY; ++K) {
      if (P(7)) print(layer_view(sw::GEOSTR, K), "GEOSTATIC STRESS", K, 7);
      if (S(7)) save(layer_view(sw::GEOSTR, K), "GEOSTATIC STRESS", K, 7);
    }
  if (P(8) || S(8)) {
    // Index K is the bottom of layer K here, so surface 0 takes no part in the change.
    for (int K = 1; K <= NLAY; ++K)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          gb::BUFF(j, i, K) = sw::INITDONE != 0 ? sw::GEOSTR(j, i, K) - sw::GEOINIT(j, i, K) : 0.0f;
    per_layer(8, gb::BUFF, "CHANGE IN G-STRS");
  }
  per_layer(9, sw::EFFSTR, "EFFECTIVE STRESS");
  change(10, sw::EFFSTR, sw::EFFINIT, "CHANGE IN EFF-ST");
  per_system(11, sw::VOIDR, "      VOID RATIO");
  per_system(12, sw::THKSYS, "       THICKNESS");
  per_layer(13, sw::ZCNTR, "CENTER ELEVATION");
}
