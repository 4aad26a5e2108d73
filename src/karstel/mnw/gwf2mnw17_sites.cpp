// Multi-node well package, version 1: at the end of a run, one tab-separated series file per
// site, built from the BYNODE and QSUM files written step by step.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "karstel/framework/utl7.h"
#include "karstel/mnw/gwf2mnw17.h"
#include "platform/format.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using namespace mnw1_well_data;

namespace {

const char* const kMarker = "EndOfFile__EndOfFile__EndOfFile_";
const std::string kTab(1, '\t');

struct NodeLine {
  std::string site, time;
  int cell = 0;
  double t = 0.0, q = 0.0, hw = 0.0, qw = 0.0;
};

struct SumLine {
  double qw = 0.0, qneg = 0.0, qpos = 0.0, qtot = 0.0;
};

double field(const std::string& s, std::size_t at, std::size_t w) {
  if (at >= s.size()) return 0.0;
  return std::strtod(s.substr(at, w).c_str(), nullptr);
}

std::string site_of(const std::string& s) {
  std::string id = s.substr(0, 32);
  id.resize(32, ' ');
  return id;
}

// Data lines only: the site lists written at the first period have no time columns.
std::vector<std::string> data_lines(int unit, std::size_t min_length) {
  plat::wfmt(unit, "(A32)", kMarker);
  plat::rewind_unit(unit);
  std::vector<std::string> out;
  std::string rec;
  if (plat::read_line(unit, rec) != 0) return out;  // heading
  while (plat::read_line(unit, rec) == 0) {
    if (rec.rfind(kMarker, 0) == 0) break;
    if (rec.size() >= min_length) out.push_back(rec);
  }
  return out;
}

struct Site {
  int unit = 0;
  bool headed = false;
};

}  // namespace

void GWF2MNW17CLOSE(int IGRID) {
  SGWF2MNW17SETPTR(IGRID);
  if (!IAUXUNIT.allocated()) return;
  const int u2 = std::abs(IAUXUNIT(2));
  if (u2 == 0) return;
  // BYNODE: site (32), 1X, entry and cell (2I8), then time, q, hw, h, qw in G15.8.
  const std::vector<std::string> nodes = data_lines(u2, 49 + 15);
  const int u3 = std::abs(IAUXUNIT(3));
  if (u3 == 0) return;
  // QSUM: site (32), I6.5, '-', I5.5, then time, Qneg, Qpos, Qtot, hw, average in G15.8.
  const std::vector<std::string> sums = data_lines(u3, 44 + 15);
  std::map<std::pair<std::string, std::string>, std::deque<SumLine>> by_site_time;
  for (const std::string& s : sums) {
    SumLine l;
    l.qneg = field(s, 59, 15);
    l.qpos = field(s, 74, 15);
    l.qtot = field(s, 89, 15);
    l.qw = field(s, 119, 15);
    by_site_time[{site_of(s), s.substr(44, 15)}].push_back(l);
  }

  std::map<std::string, Site> sites;
  int nsites = 0;
  std::vector<NodeLine> group;
  auto write_group = [&] {
    if (group.empty()) return;
    const std::string& id = group.front().site;
    Site& st = sites[id];
    if (st.unit == 0) {
      st.unit = plat::MNW1_SITE_BASE + ++nsites;
      std::string prefix = AUXPREFIX.str();
      prefix = prefix.substr(0, prefix.find(' '));
      std::string name = id.substr(0, id.find(' '));
      const std::string path = prefix + "." + name + ".txt";
      if (plat::unit_is_open(st.unit) || plat::open_unit(st.unit, path, plat::output_options()) != 0)
        USTOPMSG("MNW1 CANNOT WRITE THE SITE FILE " + path);
    }
    const std::size_t c = group.size();
    if (!st.headed) {
      st.headed = true;
      std::string head = "TIME" + kTab + "Discharge" + kTab + "H-Well" + kTab + "Concentration";
      if (c >= 2) {
        head += kTab + "Net-Inflow" + kTab + "Net-Outflow";
        for (const NodeLine& n : group) head += kTab + "Node" + plat::sfmt("(I7.7)", n.cell);
      }
      plat::write_line(st.unit, head);
    }
    const NodeLine& last = group.back();
    std::string line;
    auto put = [&](double x) { line += plat::sfmt("(G15.8)", x) + kTab; };
    if (c <= 1) {
      put(group.front().t);
      put(group.front().q);
      put(last.hw);
      put(last.qw);
    } else {
      // The well's sums: the QSUM line of this site at this time.
      SumLine s;
      auto it = by_site_time.find({id, group.front().time});
      if (it != by_site_time.end() && !it->second.empty()) {
        s = it->second.front();
        it->second.pop_front();
      }
      put(group.front().t);
      put(s.qtot);
      put(last.hw);
      put(s.qw);
      put(s.qneg);
      put(s.qpos);
      for (const NodeLine& n : group) put(n.q);
    }
    plat::write_line(st.unit, line);
    group.clear();
  };

  for (const std::string& s : nodes) {
    NodeLine n;
    n.site = site_of(s);
    n.cell = static_cast<int>(field(s, 41, 8));
    n.time = s.substr(49, 15);
    n.t = field(s, 49, 15);
    n.q = field(s, 64, 15);
    n.hw = field(s, 79, 15);
    n.qw = field(s, 109, 15);
    if (!group.empty() && (n.site != group.front().site || n.time != group.front().time)) write_group();
    if (n.site.rfind("NO-PRINT", 0) == 0) {
      write_group();
      continue;
    }
    group.push_back(n);
  }
  write_group();
  for (const auto& [id, st] : sites) plat::flush_unit(st.unit);
}
