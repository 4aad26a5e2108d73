/*
 * Fills the shared carbon parameter block from an optional table; without the file the block keeps
 * its values.
 */
#include "plant/carbon_params_read.h"

#include <filesystem>

#include "input/table_reader.h"
#include "plant/carbon_module.h"
#include "platform/unit_numbers.h"

void carbon_params_read() {
  const char* name = "basins_carbon.tes";
  if (!std::filesystem::exists(name)) {
    dbio::diag_text(plat::NoteEffect::informs, " file not found (basins_carbon.tes)");
    return;
  }
  dbio::InputFile f(name, plat::PLANT_DB_UNIT);
  if (!f.is_open() || !f.skip_title_header_lines()) return;
  const int n = f.count_lines();
  f.rewind();
  f.skip_title_header_lines();
  auto& block = carbon_module::carbon_parameters;
  for (int i = 1; i <= n; ++i) {
    // Values go into a copy, so a line that fails after 20 of its 37 numbers leaves the block
    // unchanged.
    carbon_module::CARBON_PARAMETERS line = block;
    plat::ListReader r(f.unit());
    for (float& v : line.v) r >> v;
    if (!r.ok()) break;  // a line that does not read ends the file
    block = line;
  }
}
