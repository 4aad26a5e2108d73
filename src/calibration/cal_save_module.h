// The state saved at the end of set-up, from which every calibration re-run starts.
#pragma once

#include <memory>
#include <vector>

#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/farray.h"
#include "water_bodies/vk_channel_module.h"

namespace cal_save_module {

// A value copy of one piece of state a run changes, put back before a re-run. Putting back
// assigns element by element, so records keep the storage they have when the lengths allow.
struct SAVED_PART {
  virtual ~SAVED_PART() = default;
  virtual void restore() = 0;
};
template <class T>
struct SAVED_COPY final : SAVED_PART {
  T* live;
  T saved;
  explicit SAVED_COPY(T& state) : live(&state), saved(state) {}
  void restore() override { *live = saved; }
};

// Saved copies of the records that calibration steps change: a step changing one of their
// parameters writes the new value into the live record and into its saved copy.
inline plat::Array1<hru_module::HRU_RECORD, 0> hru_saved;
inline plat::Array1<hru_module::HRU_NAMES, 0> hru_names_saved;
inline plat::Array1<soil_module::SOIL_PROFILE, 0> soil_saved;
inline plat::Array1<organic_mineral_mass_module::SOIL_PROFILE_MASS1> soil_pools_saved;
inline plat::Array1<organic_mineral_mass_module::RESIDUE_MASS1> residue_saved;
inline plat::Array1<plant_module::PLANT_COMMUNITY> plant_community_saved;
inline plat::Array1<organic_mineral_mass_module::PLANT_COMMUNITY_MASS> plant_mass_saved;
inline plat::Array1<hru_lte_module::HRU_LTE_ELEMENT> hru_lte_saved;
inline plat::Array1<vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC, 0> vk_channel_saved;
// The curve numbers of average moisture and the retention curves derived from them: a run
// changes them with the land use, so they are part of the saved state too.
inline plat::Array1<float> cn2_saved;
inline plat::Array1<float> cn_retention_saved;
inline plat::Array2<float> cn_shape_saved;

// Every other piece of state a run changes: storages, lag stores, period sums and counters.
inline std::vector<std::shared_ptr<SAVED_PART>> run_state_saved;
// True once the state has been saved.
inline bool state_saved = false;

inline void reset_cal_save_module() {
  hru_saved = {};
  hru_names_saved = {};
  soil_saved = {};
  soil_pools_saved = {};
  residue_saved = {};
  plant_community_saved = {};
  plant_mass_saved = {};
  hru_lte_saved = {};
  vk_channel_saved = {};
  cn2_saved = {};
  cn_retention_saved = {};
  cn_shape_saved = {};
  run_state_saved = {};
  state_saved = false;
}

}  // namespace cal_save_module
