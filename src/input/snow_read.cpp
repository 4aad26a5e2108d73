/*
 * Fills the snow table db::snodb from the input file named in the parameter_db slot and stores the
 * record count that read_table returns.
 */
#include "input/snow_read.h"

#include "control/input_file_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

void read_snow_sno() {
  database_counts.snow_count = dbio::read_table(input_file_names.parameter_db.snow_sno.view(), db::snodb,
                                                [](plat::ListReader& r, db::SNOW_RECORD& x) {
                                                  // Values are taken by position: the chain must keep
                                                  // the file's column order, or parameters land in the
                                                  // wrong fields.
                                                  r >> x.name >> x.falltmp >> x.melttmp >> x.meltmx >> x.meltmn >>
                                                      x.timp >> x.covmx >> x.cov50 >> x.init_mm;
                                                }, dbio::named_layout("snow"));
}
