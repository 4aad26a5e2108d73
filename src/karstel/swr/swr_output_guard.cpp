// Surface-water routing outputs: the state the writers re-evaluate is kept before they run and put
// back after them, so that the next step starts from what the solve left, outputs on or off.
#include <vector>

#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_state.h"

using namespace gwfswrmodule;

namespace {

// What one reach, structure and group carry from the solve; kept in one place per grid.
struct KeptReach {
  TQTERMS QTERMS;
  int LAYACT = 0;
  double EVAPDEF = 0;
  plat::Array1<TQAQTERMS> QAQTERMS;
  plat::Array2<TQAQZKR> QAQZKR;
};
struct KeptStruct {
  std::array<double, 2> STRCTRL{};
  std::array<double, 3> STROUT{};
  double STRFLOW = 0;
};
struct KeptGroup {
  double QPFLOW = 0, QNFLOW = 0;
  plat::Array1<TQCONN> CONNFLOW;
};
struct Kept {
  // The SWR step number is kept because the lateral and structure writers overwrite SWR->ISWRDT as
  // they go through the steps.
  int ISWRDT = 0;
  std::vector<KeptReach> reaches;
  std::vector<KeptStruct> structs;
  std::vector<KeptGroup> groups;
  // One value per stream segment, in column order from lbound(2) to ubound(2) of SEGDATA; the row
  // is always 2. It is empty when SEGDATA is not allocated.
  std::vector<float> seginflow;
};
std::array<Kept, MAXGRIDS> kept_state;

// Finds the slot of the current grid by comparing the SWR pointer with the entries of SWRSAVE, so
// SWR must already point to the wanted grid. The search stops at the last index, which keeps g
// within the array.
Kept& kept() {
  std::size_t g = 0;
  while (g + 1 < SWRSAVE.size() && SWRSAVE[g].get() != SWR) ++g;
  return kept_state[g];
}

}  // namespace

void swr_keep_solution_state() {
  Kept& k = kept();
  k.ISWRDT = SWR->ISWRDT;
  // A negative count becomes zero before the cast; cast directly it would wrap to a huge size.
  k.reaches.resize(static_cast<std::size_t>(std::max(SWR->NREACHES, 0)));
  std::size_t ns = 0;
  for (int r = 1; r <= SWR->NREACHES; ++r) {
    const TREACH& reach = SWR->REACH(r);
    KeptReach& kr = k.reaches[static_cast<std::size_t>(r - 1)];
    kr.QTERMS = reach.QTERMS;
    kr.LAYACT = reach.LAYACT;
    kr.EVAPDEF = reach.EVAPDEF;
    kr.QAQTERMS = reach.QAQTERMS;
    kr.QAQZKR = reach.QAQZKR;
    // This pass only counts the structures, so that the flat list is sized once before it is
    // filled.
    ns += static_cast<std::size_t>(std::max(reach.NSTRUCT, 0));
  }
  k.structs.resize(ns);
  // From here ns is the write position. Structures are stored reach by reach, and the restore
  // walks them in the same order because no reach number is kept with them.
  ns = 0;
  for (int r = 1; r <= SWR->NREACHES; ++r)
    for (int s = 1; s <= SWR->REACH(r).NSTRUCT; ++s) {
      const TSTRUCT& st = SWR->REACH(r).STRUCT(s);
      k.structs[ns++] = {st.STRCTRL, st.STROUT, st.STRFLOW};
    }
  k.groups.resize(static_cast<std::size_t>(std::max(SWR->NRCHGRP, 0)));
  for (int g = 1; g <= SWR->NRCHGRP; ++g) {
    const TRCHGRP& grp = SWR->RCHGRP(g);
    KeptGroup& kg = k.groups[static_cast<std::size_t>(g - 1)];
    kg.QPFLOW = grp.QPFLOW;
    kg.QNFLOW = grp.QNFLOW;
    kg.CONNFLOW = grp.CONNFLOW;
  }
  namespace sn = sfr_stream_network;
  // Cleared first so that inflows of an earlier call cannot come back when SEGDATA is not
  // allocated now.
  k.seginflow.clear();
  if (sn::SEGDATA.allocated())
    for (int s = sn::SEGDATA.lbound(2); s <= sn::SEGDATA.ubound(2); ++s) k.seginflow.push_back(sn::SEGDATA(2, s));
}

// Must follow swr_keep_solution_state for the same grid: the step number is put back without a
// check, while the other parts are limited to what was kept. The kept copy stays in place
// afterwards.
void swr_restore_solution_state() {
  Kept& k = kept();
  SWR->ISWRDT = k.ISWRDT;
  for (int r = 1; r <= SWR->NREACHES && r <= static_cast<int>(k.reaches.size()); ++r) {
    TREACH& reach = SWR->REACH(r);
    const KeptReach& kr = k.reaches[static_cast<std::size_t>(r - 1)];
    reach.QTERMS = kr.QTERMS;
    reach.LAYACT = kr.LAYACT;
    reach.EVAPDEF = kr.EVAPDEF;
    reach.QAQTERMS = kr.QAQTERMS;
    reach.QAQZKR = kr.QAQZKR;
  }
  // Runs over all reaches in the order used when keeping. If NSTRUCT of a reach changed in
  // between, every later structure would get the values of another one.
  std::size_t ns = 0;
  for (int r = 1; r <= SWR->NREACHES; ++r)
    for (int s = 1; s <= SWR->REACH(r).NSTRUCT && ns < k.structs.size(); ++s) {
      TSTRUCT& st = SWR->REACH(r).STRUCT(s);
      st.STRCTRL = k.structs[ns].STRCTRL;
      st.STROUT = k.structs[ns].STROUT;
      st.STRFLOW = k.structs[ns].STRFLOW;
      ++ns;
    }
  for (int g = 1; g <= SWR->NRCHGRP && g <= static_cast<int>(k.groups.size()); ++g) {
    TRCHGRP& grp = SWR->RCHGRP(g);
    const KeptGroup& kg = k.groups[static_cast<std::size_t>(g - 1)];
    grp.QPFLOW = kg.QPFLOW;
    grp.QNFLOW = kg.QNFLOW;
    grp.CONNFLOW = kg.CONNFLOW;
  }
  namespace sn = sfr_stream_network;
  if (sn::SEGDATA.allocated() && !k.seginflow.empty()) {
    std::size_t i = 0;
    for (int s = sn::SEGDATA.lbound(2); s <= sn::SEGDATA.ubound(2) && i < k.seginflow.size(); ++s)
      sn::SEGDATA(2, s) = k.seginflow[i++];
  }
}
