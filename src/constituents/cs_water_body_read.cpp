// Other-constituent inputs of channels: "cs_channel.ini" with the stream-observation list and
// its output file, and "initial.cha_cs".
#include <algorithm>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_read.h"
#include "constituents/water_body_ini_module.h"
#include "control/object_counts_module.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

// "cs_streamobs": a heading line, the channel count and one channel number per line. Opens and
// heads "cs_streamobs_output", whose daily lines the constituent writers add.
void cs_streamobs_read() {
  using namespace water_body_ini_module;
  const char* file = "cs_streamobs";
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, 1, lines) < 0) return;
  int n = 0;
  if (!lines.empty()) {
    plat::ListReader r{std::string_view(lines[0].text)};
    r >> n;
    dbio::line_read_ok(r, {file, lines[0].number}, dbio::OnBad::stop, "the channel count is missing");
    n = dbio::bounded_count({file, lines[0].number}, n, 0, static_cast<long long>(lines.size()) - 1,
                            "the channel count", "the lines that follow it");
  }
  cs_obs_count = n;
  cs_obs_channels.allocate(1, n, 0);
  for (int k = 1; k <= n; ++k) {
    const auto& l = lines[static_cast<std::size_t>(k)];
    plat::ListReader r{std::string_view(l.text)};
    r >> cs_obs_channels(k);
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "the channel number is missing");
    // The daily lines read the listed channels' records: only channels of the project.
    const int nch = object_counts_module::object_counts.chandeg;
    if (cs_obs_channels(k) < 1 || cs_obs_channels(k) > nch)
      dbio::stop_at({file, l.number}, "channel " + std::to_string(cs_obs_channels(k)) +
                                          " is not a channel of the project (1 to " + std::to_string(nch) + ")");
  }
  cs_obs_on = true;

  constexpr int u = plat::CS_STREAMOBS_UNIT;
  plat::open_unit(u, "cs_streamobs_output", plat::output_options());
  plat::wlist(u, "Daily concentrations and loads for specified channels");
  plat::wlist(u);
  plat::wlist(u, "first set of columns:   flow rate (m3/sec)");
  plat::wlist(u, "second set of columns:  seo4 conc (g/m3)");
  plat::wlist(u, "third set of columns:   seo3 conc (g/m3)");
  plat::wlist(u, "fourth set of columns:  seo4 load (kg/day)");
  plat::wlist(u, "fifth set of columns:   seo3 load (kg/day)");
  plat::wlist(u, "sixth set of columns:   no3n load (kg/day)");
  plat::wlist(u);
  // The heading names at most 100 channels; the label's field holds the line's one leading blank.
  std::string line = plat::sfmt("(a10)", "channels:");
  for (int k = 1; k <= std::min(n, 100); ++k) line += plat::sfmt("(i8)", cs_obs_channels(k));
  plat::write_line(u, line);
  plat::wlist(u);
}

}  // namespace

// "cs_channel.ini": a title and a header line, then one set per line: the name and n
// concentrations (mg/L).
void cs_channel_ini_read() {
  using namespace water_body_ini_module;
  const char* file = "cs_channel.ini";
  const int n = std::max(0, constituent_mass_module::constituent_catalog.cs_list.num);
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines) <= 0) lines.clear();
  cs_channel_ini_count = static_cast<int>(lines.size());
  cs_channel_ini_sets.allocate(1, cs_channel_ini_count);
  for (int i = 1; i <= cs_channel_ini_count; ++i) {
    const auto& l = lines[static_cast<std::size_t>(i - 1)];
    auto& set = cs_channel_ini_sets(i);
    set.conc.allocate(1, n, 0.f);
    plat::ListReader r{std::string_view(l.text)};
    r >> set.name;
    for (int k = 1; k <= n; ++k) r >> set.conc(k);
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "the line holds fewer values than constituents");
  }
  cs_streamobs_read();
}

// "initial.cha_cs": a title and a header line, then per channel initial record its name and
// five set names; element 0 and the records no line reaches keep the default.
void initial_cha_cs_read() {
  using namespace water_body_ini_module;
  const char* file = "initial.cha_cs";
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(file, plat::WATER_BODY_UNIT, 2, lines) <= 0) lines.clear();
  const int cnt = static_cast<int>(lines.size());
  channel_cs_sets.allocate(0, cnt);
  for (int i = 1; i <= cnt; ++i) {
    const auto& l = lines[static_cast<std::size_t>(i - 1)];
    auto& s = channel_cs_sets(i);
    plat::ListReader r{std::string_view(l.text)};
    r >> s.name >> s.set2 >> s.path_set >> s.set4 >> s.salt_set >> s.cs_set;
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "the line holds fewer than six names");
    s.line = l.number;
  }
}

void cs_channel_initial(int init_set, float volume, plat::Array1<float>& cs) {
  using namespace water_body_ini_module;
  if (!channel_cs_sets.in_bounds(init_set) || init_set < 1) return;
  const auto& name = channel_cs_sets(init_set).cs_set;
  const int k = name.blank() ? 0 : dbio::find_name(cs_channel_ini_sets, cs_channel_ini_count, name.view());
  // A set that a "cs_channel.ini" holding sets lacks stops the read instead of starting the
  // channel without its constituents.
  dbio::require_record_of_held_database({"initial.cha_cs", channel_cs_sets(init_set).line},
                                        "channel constituent record " + channel_cs_sets(init_set).name.str(),
                                        {"cs_channel.ini", cs_channel_ini_count, "constituent water set"},
                                        name.view(), k);
  if (k < 1) return;
  const auto& conc = cs_channel_ini_sets(k).conc;
  for (int i = 1; i <= cs.ubound() && i <= conc.ubound(); ++i) cs(i) = conc(i) * volume / 1000.f;
}
