// "aqu_cha.lin": per aquifer a line with the aquifer number, a name, the number of list entries
// and the list of chandeg channels it feeds (a negative entry -m after k stands for k..m).
#include "objects/aqu_cha_lin.h"

#include <span>
#include <string>
#include <vector>

#include "input/element_list.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/unit_numbers.h"
#include "platform/listio.h"

using namespace aqu_cha_module;

void read_aqu_cha_lin() {
  const auto& oc = object_counts_module::object_counts;
  auto& count = database_counts_module::database_counts.aqu_cha_link_count;
  const std::string file = input_file_module::input_file_names.link.aqu_cha_lin.str();
  std::vector<dbio::TextLine> lines;
  count = 0;
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines) < 0) {
    aq_ch.allocate(0, 0);
    return;
  }

  aq_ch.allocate(1, oc.aqu > 0 ? oc.aqu : 0);
  std::vector<long> given(static_cast<std::size_t>(aq_ch.ubound()) + 1, 0);  // the line of each aquifer given
  for (const dbio::TextLine& l : lines) {
    int i = 0, n = 0;
    plat::Chr<16> name;
    {
      plat::ListReader r{std::string_view(l.text)};
      r >> i >> name >> n;
      dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "aquifer number, name and entry count expected");
    }
    if (i < 1 || i > oc.aqu) {
      dbio::stop_at({file, l.number}, "aquifer " + std::to_string(i) + " outside 1.." + std::to_string(oc.aqu) +
                                       " of object.cnt");
    }
    if (i > count) count = i;
    if (n <= 0) continue;
    if (given[static_cast<std::size_t>(i)] != 0)
      dbio::stop_given_again({file, l.number}, "aquifer " + std::to_string(i), given[static_cast<std::size_t>(i)]);
    given[static_cast<std::size_t>(i)] = l.number;

    // The entries follow on the same line: the line bounds the count before the list is sized.
    dbio::bounded_count({file, l.number}, n, 1, dbio::values_on_line_at_most(l.text), "channel entry count",
                        "the values its line can hold");
    std::vector<int> compact(static_cast<std::size_t>(n), 0);
    plat::ListReader r{std::string_view(l.text)};
    r >> i >> name >> n;
    for (int k = 0; k < n; ++k) r >> compact[static_cast<std::size_t>(k)];
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop,
                       "fewer channel entries than the count " + std::to_string(n));
    std::vector<int> channels;
    if (!element_list_expand(std::span<const int>(compact), oc.chandeg, channels)) {
      dbio::stop_at({file, l.number}, "malformed channel list, or a channel outside 1.." + std::to_string(oc.chandeg) +
                                       " of object.cnt");
    }
    AQU_CHA_LINK& link = aq_ch(i);
    link.name = name;
    link.chan_tot = static_cast<int>(channels.size());
    link.chan_list.allocate(1, link.chan_tot);
    for (int k = 1; k <= link.chan_tot; ++k) link.chan_list(k) = channels[static_cast<std::size_t>(k - 1)];
  }
}
