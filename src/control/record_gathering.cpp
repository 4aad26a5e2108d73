#include "control/record_gathering.h"

#include <new>
#include <utility>
#include <vector>

#include "constituents/cs_reactions_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/pathogen_module.h"
#include "constituents/salt_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/mgt_module.h"
#include "objects/command_loop.h"
#include "objects/objects_module.h"
#include "output/cs/cs_output_module.h"
#include "output/salt/salt_output_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/farray.h"

namespace {

// A record's blocks taken again, in the order of its members, while a gathering is open.
template <class T>
void take_again(T& record) {
  T copy(record);
  record = std::move(copy);
}

template <class T>
void take_again_at(plat::Array1<T>& records, int i) {
  if (records.allocated() && records.in_bounds(i)) take_again(records(i));
}

// One HRU's records, in about the order its day reads them.
void take_hru_again(int j) {
  take_again_at(soil_module::soil, j);
  take_again_at(plant_module::pcom, j);
  take_again_at(organic_mineral_mass_module::pl_mass, j);
  take_again_at(organic_mineral_mass_module::rsd1, j);
  take_again_at(organic_mineral_mass_module::soil1, j);
  take_again_at(mgt_module::hru_pest, j);
  take_again_at(pathogen_module::hru_path, j);
  take_again_at(hru_cs_module::hru_soil_cs, j);
  take_again_at(salt_module::hru_salt_exchanger, j);
  take_again_at(cs_reactions_module::hru_cs_reaction_sets, j);
  take_again_at(hru_cs_module::hru_salt_bal, j);
  take_again_at(hru_cs_module::hru_cs_bal, j);
  take_again_at(salt_output_module::hru_salt_m, j);
  take_again_at(salt_output_module::hru_salt_y, j);
  take_again_at(salt_output_module::hru_salt_a, j);
  take_again_at(cs_output_module::hru_cs_m, j);
  take_again_at(cs_output_module::hru_cs_y, j);
  take_again_at(cs_output_module::hru_cs_a, j);
  take_again_at(hru_cs_module::hru_wet_cs, j);
  take_again_at(hru_cs_module::wet_salt_d, j);
  take_again_at(hru_cs_module::wet_cs_d, j);
  take_again_at(hru_cs_module::hru_irr_salt, j);
  take_again_at(hru_cs_module::hru_irr_cs, j);
  take_again_at(mgt_module::dtbl_pos_table, j);
}

// HRUs taken again between hand-backs of the pages their old blocks held, which bound the
// memory of the program while it holds both.
constexpr int GIVE_BACK_EVERY = 512;

// The objects in the order the day runs them: an HRU's records, then the constituent masses of
// the object (which the HRU fills and its routing unit sums). HRUs outside the command order
// follow.
void take_all_again(bool give_back = false) {
  using objects_module::spatial_object;
  const int nhru = hru_module::hru.ubound();
  std::vector<char> taken(static_cast<std::size_t>(nhru) + 1, 0);
  int since_give_back = 0;
  for (const int i : current_command_order()) {
    const int j = spatial_object(i).num;
    if (spatial_object(i).itype == objects_module::OBJ_HRU && j >= 1 && j <= nhru && !taken[static_cast<std::size_t>(j)]) {
      take_hru_again(j);
      taken[static_cast<std::size_t>(j)] = 1;
      if (give_back && ++since_give_back == GIVE_BACK_EVERY) {
        plat::BlockGathering::give_back_free_pages();
        since_give_back = 0;
      }
    }
    take_again_at(objects_module::object_constituents, i);
  }
  for (int j = 1; j <= nhru; ++j) {
    if (!taken[static_cast<std::size_t>(j)]) take_hru_again(j);
  }
}

}  // namespace

void gather_hru_records() {
  if (hru_module::hru.ubound() < 1) return;
  // The layout only speeds the day: without memory for the copies the run goes on with its records
  // where they are (a copy that fails leaves its record as it was).
  try {
    std::size_t bytes = 0;
    {
      plat::BlockGathering measure;
      take_all_again();
      bytes = measure.counted();
    }
    plat::BlockGathering region(bytes);
    take_all_again(true);
  } catch (const std::bad_alloc&) {
    plat::BlockGathering::give_back_free_pages();
  }
}
