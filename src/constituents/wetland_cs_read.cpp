#include "constituents/wetland_cs_read.h"

#include <algorithm>
#include <string>
#include <vector>

#include "constituents/water_body_ini_module.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/reservoir_db.h"
#include "input/table_reader.h"
#include "input/wetland_db.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

// "wetland.wet_cs": a title and a header line, then per record of "wetland.wet" in order a
// number (not used) and four names. The salt and other-constituent data names give the wetland
// record its reservoir salt and constituent data numbers; a name that matches nothing leaves
// the number as it was.
void wetland_wet_cs_read() {
  using namespace water_body_ini_module;
  const auto& dc = database_counts_module::database_counts;
  auto& wet = db_module::wet_data;
  const int nwet = std::max(0, dc.wetland_count);
  wetland_cs_sets.allocate(1, nwet);
  const char* file = "wetland.wet_cs";
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(file, plat::WATER_BODY_UNIT, 2, lines) <= 0) return;
  for (int i = 1; i <= nwet && i <= static_cast<int>(lines.size()); ++i) {
    const auto& l = lines[static_cast<std::size_t>(i - 1)];
    auto& s = wetland_cs_sets(i);
    int number = 0;
    plat::ListReader r{std::string_view(l.text)};
    r >> number >> s.name >> s.set2 >> s.salt_data >> s.cs_data;
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "the line holds fewer than four names");
    if (!wet.in_bounds(i)) continue;
    // A set that a salt or constituent parameter file holding sets lacks stops
    // instead of leaving the wetland on its default set.
    const std::string user = "wetland constituent record " + s.name.str();
    if (dc.salt_res_count > 0) {
      const int k = dbio::find_name(db_module::res_salt_db, dc.salt_res_count, s.salt_data.view());
      dbio::require_record_of_held_database({file, l.number}, user,
                                            {"salt_res", dc.salt_res_count, "salt parameter set"},
                                            s.salt_data.view(), k);
      if (k > 0) wet(i).salt = k;
    }
    if (dc.cs_res_count > 0) {
      const int k = dbio::find_name(db_module::res_csdb, dc.cs_res_count, s.cs_data.view());
      dbio::require_record_of_held_database({file, l.number}, user,
                                            {"cs_res", dc.cs_res_count, "constituent parameter set"},
                                            s.cs_data.view(), k);
      if (k > 0) wet(i).cs = k;
    }
  }
}
