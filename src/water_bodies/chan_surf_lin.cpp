// "chan-surf.lin": a title, the number of records, a header, then per chandeg channel a line
// with the channel number, a name, the number n of surface objects and n pairs of type code
// and number.
#include "water_bodies/chan_surf_lin.h"

#include <climits>
#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "platform/unit_numbers.h"
#include "platform/listio.h"
#include "water_bodies/vk_channel_module.h"

using namespace chan_surf_module;

void read_chan_surf_lin() {
  const std::string file = input_file_module::input_file_names.link.chan_surf_lin.str();
  auto& count = database_counts_module::database_counts.chan_surf_link_count;
  std::vector<dbio::TextLine> lines;
  std::vector<std::string> lead;
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, 3, lines, &lead) <= 0) {
    ch_sur.allocate(1, 0);
    count = 0;
    return;
  }
  int declared = 0;
  {
    plat::ListReader r{std::string_view(lead[1])};
    r >> declared;
    if (r.iostat() > 0) dbio::stop_at({file, 2}, "unreadable record count (" + dbio::line_read_error(r) + ")");
    dbio::bounded_count({file, 2}, declared, INT_MIN, dbio::max_entries, "record count",
                        "the most entries a table may hold");
  }
  const int records = declared > static_cast<int>(lines.size()) ? declared : static_cast<int>(lines.size());
  // The table is rebuilt on every reading, so the second reading at the end of the channel
  // set-up replaces the first.
  ch_sur.allocate(1, records);
  count = records;

  const int nch = object_counts_module::object_counts.chandeg;
  auto& vk_ch = vk_channel_module::vk_ch;
  for (const dbio::TextLine& l : lines) {
    int c = 0, n = 0;
    plat::Chr<16> short_name;
    {
      plat::ListReader r{std::string_view(l.text)};
      r >> c >> short_name >> n;
      dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "channel number, name and object count expected");
    }
    if (c < 1 || c > nch) {
      dbio::stop_at({file, l.number}, "channel " + std::to_string(c) + " outside 1.." + std::to_string(nch) +
                                       " chandeg channels of object.cnt");
    }
    if (n <= 0) continue;
    // Each surface object takes two values: the line bounds the count before the lists are sized.
    dbio::bounded_count({file, l.number}, n, 1, dbio::values_on_line_at_most(l.text) / 2, "surface object count",
                        "the objects its line can hold");
    vk_channel_module::FLOODPLAIN_PARAMETERS fp;
    fp.obtyp.allocate(1, n);
    fp.obtypno.allocate(1, n, 0);
    plat::ListReader r{std::string_view(l.text)};
    r >> c >> fp.name >> fp.num;
    // Types are read whole, so that a longer word is not cut to a type's three letters.
    std::vector<plat::Chr<16>> types(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) r >> types[static_cast<std::size_t>(k - 1)] >> fp.obtypno(k);
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop,
                       "fewer surface objects than the count " + std::to_string(n));
    // A type other than an HRU or a routing unit stops instead of adding nothing to
    // the flood plain.
    for (int k = 1; k <= n; ++k) {
      const auto& type = types[static_cast<std::size_t>(k - 1)];
      dbio::require_choice({file, l.number},
                           "surface object " + std::to_string(k) + " of channel " + std::to_string(c) + " (" +
                               std::string(plat::rtrim(fp.name.view())) + ")",
                           "obtyp", type.view(), {"hru", "ru"});
      fp.obtyp(k) = type.view();
    }
    // The channel records exist once the channel set-up has created them.
    if (vk_ch.in_bounds(c)) vk_ch(c).fp = fp;
  }
}
