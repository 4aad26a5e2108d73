// Land uses of "landuse.lum", indexed 0..count with a blank record 0.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct LANDUSE_DB {
  plat::Chr<40> name;
  plat::Chr<40> lum_group;
  plat::Chr<40> plant_com;
  plat::Chr<40> mgt_sch;
  plat::Chr<40> cn_table;
  plat::Chr<40> cons_practice;
  plat::Chr<40> urban;
  plat::Chr<40> urban_ro;
  plat::Chr<40> ovn_table;
  plat::Chr<40> tiledrain;
  plat::Chr<40> septic;
  plat::Chr<40> fstrip;
  plat::Chr<40> grassww;
  plat::Chr<40> bmpuser;
};

inline plat::Array1<LANDUSE_DB> lum;

inline void reset_landuse_db() {
  lum = {};
}

}  // namespace db_module
