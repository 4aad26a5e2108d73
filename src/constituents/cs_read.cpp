#include "constituents/cs_read.h"

#include <string>
#include <vector>

#include "constituents/cs_reactions_module.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

void cs_channel_ini_read() {}

void read_cs_hru_ini() {}

void cs_aqu_ini_read() {}

void read_cs_irrigation() {}

void cs_plants_boron_read() {}

void cs_uptake_read() {}

namespace {

// One statement of "cs_reactions": a value that does not convert, or the end of the file before
// the statement is complete, stops the run naming the file and the line.
void need(const dbio::InputFile& f, plat::ListReader& r, const std::string& what) {
  if (!dbio::read_ok(r, dbio::OnBad::stop)) dbio::stop_line(f, "the file ends before " + what);
}

int count(const dbio::InputFile& f, long long n, const std::string& what) {
  return dbio::bounded_count(f.place(), n, 0, dbio::values_in_file_at_most(f.path()), what,
                             "more than the file can hold");
}

}  // namespace

// The parameter table of the reaction sets and the table of source materials.
void cs_reactions_read() {
  using namespace cs_reactions_module;
  dbio::InputFile f("cs_reactions", plat::INPUT_UNIT);
  if (!f.is_open()) return;
  if (!f.skip_line() || !f.skip_line()) dbio::stop_line(f, "the file ends before its parameter counts");
  long long nparam = 0, nset = 0;
  {
    plat::ListReader r(f.unit());
    r >> nparam >> nset;
    need(f, r, "the numbers of parameter rows and reaction sets");
  }
  const int rows = count(f, nparam, "the number of parameter rows");
  const int sets = count(f, nset, "the number of reaction sets");
  cs_reaction_table.allocate(1, rows, 1, sets, 0.0f);
  std::vector<float> row(static_cast<std::size_t>(sets));
  for (int p = 1; p <= rows; ++p) {
    plat::ListReader r(f.unit());
    r.items(row.data(), sets);
    need(f, r, "parameter row " + std::to_string(p));
    for (int s = 1; s <= sets; ++s) cs_reaction_table(p, s) = row[static_cast<std::size_t>(s - 1)];
  }
  if (!f.skip_line()) dbio::stop_line(f, "the file ends before the material heading");
  long long nmat = 0;
  {
    plat::ListReader r(f.unit());
    r >> nmat;
    need(f, r, "the number of materials");
  }
  cs_material_count = count(f, nmat, "the number of materials");
  if (!f.skip_line()) dbio::stop_line(f, "the file ends before the material table");
  cs_material_table.allocate(1, cs_material_count, 1, 3, 0.0f);
  for (int m = 1; m <= cs_material_count; ++m) {
    int number = 0;
    plat::ListReader r(f.unit());
    r >> number >> cs_material_table(m, 1) >> cs_material_table(m, 2) >> cs_material_table(m, 3);
    need(f, r, "material " + std::to_string(m));
  }
}

void read_cs_urban() {}

void read_fertilizer_frt_cs() {}
