// What the multi-node well package's source files share: the well-loss types and the small
// helpers of the listing and the cell geometry. Only the package's own files include it.
#pragma once

#include "karstel/framework/karstel_grid_block.h"
#include "platform/format.h"
#include "platform/units.h"

namespace mnw2_internal {

namespace gb = karstel_grid_block;

enum Loss { NONE = 0, THIEM = 1, SKIN = 2, GENERAL = 3, SPECIFYCWC = 4 };

inline int iout() { return gb::ILISTUNIT; }
inline int ival(double v) { return static_cast<int>(v); }

inline double cell_top(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
inline double cell_bot(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }

inline void empty_line() { plat::wfmt(iout(), "(A)", ""); }

}  // namespace mnw2_internal
