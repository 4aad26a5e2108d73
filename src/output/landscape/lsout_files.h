// The table families that open_landscape_outputs opens, one routine per kind of table. Each
// opens the periods first..last of one object level that its print row asks for.
#pragma once

#include "output/landscape/lsout_frame.h"

namespace lsout {

// Object levels of the landscape tables.
enum class Level { hru, hru_lte, lsunit, basin };

void open_wb_tables(Level level);                                  // water balance
// Writes the title, column and units lines of the basin's average-annual water-balance table to
// a unit opened after the openers ran.
void head_basin_wb_aa(int unit, TableForm form);
void open_nb_tables(Level level, int first = day, int last = aa);  // nutrient balance
void open_ls_tables(Level level, int first = day, int last = aa);  // losses
void open_pw_tables(Level level);                                  // plant and weather
void open_ncycle_tables();                                         // HRU nitrogen cycle
void open_nut_carb_gl_tables();                                    // HRU nutrient-carbon
void open_hru_carbon_tables();       // HRU carbon families, status files and the basin carbon file
void open_crop_yield_tables();       // HRU crop-yield tables

}  // namespace lsout
