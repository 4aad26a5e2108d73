// Soil files and soil-plant initial sets.
#pragma once

#include <functional>
#include <string_view>

void soil_plant_ini_read();
void soils_sol_read();
void soils_lte_read();

// Name look-ups of the files that the soil and plant initial sets name: each returns the index
// of the first record of the given name in its file, 0 when none matches. An empty look-up
// leaves that kind of set unlinked.
struct SOIL_PLANT_SET_LOOKUPS {
  std::function<int(std::string_view)> nut;   // "nutrients.sol"
  std::function<int(std::string_view)> pest;  // "pest_hru.ini"
  std::function<int(std::string_view)> path;  // "path_hru.ini"
  std::function<int(std::string_view)> hmet;  // "hmet_hru.ini"
  std::function<int(std::string_view)> salt;  // "salt_hru.ini"
  // Records of each file searched: a name that a file holding records lacks stops the run.
  int nut_count = 0, pest_count = 0, path_count = 0, hmet_count = 0, salt_count = 0;
};

// Links every soil and plant initial set to the records its names denote, once those files
// are read: a name that matches keeps that record's index; "null" or no match keeps the
// default index (nutrients 0, the others 1), and no match is reported in "diagnostics.out"; a
// name that a file holding records lacks stops the run at the set's line.
void soil_plant_ini_link(const SOIL_PLANT_SET_LOOKUPS& find);
