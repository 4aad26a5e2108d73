// The reaction parameters of the other constituents (selenate, selenite, boron) from
// "cs_reactions": one column of parameters per reaction set and the table of reactive source
// materials.
#pragma once

#include "platform/farray.h"

namespace cs_reaction_module {

// Number of reactive source materials.
inline int cs_material_count = 0;
// Parameter row x reaction set; not allocated when "cs_reactions" is absent.
inline plat::Array2<float> cs_reaction_table;
// Material x column: 1 the material's ratio, 2 its rate of oxidation by dissolved oxygen, 3 its
// rate of oxidation by nitrate.
inline plat::Array2<float> cs_material_table;

inline void reset_cs_reaction_module() {
  cs_material_count = 0;
  cs_reaction_table = {};
  cs_material_table = {};
}

}  // namespace cs_reaction_module
