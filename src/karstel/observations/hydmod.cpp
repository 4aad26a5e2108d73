// Hydrograph file: heads and drawdowns at points of the grid (in a cell, or interpolated between
// four cell centres), preconsolidation heads, compaction and subsidence of the interbeds, and
// stages and flows of stream reaches, collected every time step and appended to one binary file.
#include "karstel/observations/hydmod.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/observations/hyd_module.h"
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using namespace hyd_module;

namespace {

constexpr int LINELEN = 80;

void check_grid(int IGRID) {
  if (IGRID == 1) return;
  USTOPMSG("HYD PACKAGE: GRID " + std::to_string(IGRID) + " DOES NOT EXIST; A RUN HOLDS GRID 1 ONLY");
}

// A hydrograph record holds seven fields; a line whose eighth word names a package begins a
// second record after them, which the read of one record a line would pass over.
void check_one_record(int IN, const std::string& line) {
  std::vector<std::string> words;
  std::string w;
  for (const char ch : line + " ") {
    if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\r') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
  }
  if (words.size() < 8) return;
  for (const char* package : {"BAS", "IBS", "SUB", "STR", "SFR"}) {
    if (words[7] != package) continue;
    stop_input_value(IN, "THE LINE HOLDS A SECOND HYDROGRAPH RECORD (\"" + words[7] +
                             "\" AS FIELD 8) AFTER THE 7 FIELDS OF ITS RECORD: EACH RECORD STANDS ON A LINE OF ITS OWN");
  }
}

// The next line of unit IN as 80 characters; false at the end of the file.
bool read80(int IN, std::string& line) {
  if (plat::read_line(IN, line) != 0) return false;
  check_one_record(IN, line);
  line.resize(LINELEN, ' ');
  return true;
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The next word of the line: kind 0 as written, 1 upper-cased (in the line itself), 2 integer,
// 3 real.
// With `fields` above 0 the line is a record of that many fields, each required: a field the
// line does not hold would read as blank or 0.
struct Words {
  std::string& line;
  int IN;
  int fields = 0;
  int icol = 1;
  int taken = 0;
  std::string_view word(int kind, int& n, float& r) {
    int istart = 0, istop = 0;
    UPARSEWORD(line, icol, istart, istop, kind, n, r, gb::ILISTUNIT, IN);
    if (++taken <= fields) {
      require_word(IN, line, istart, istop,
                   "FIELD " + std::to_string(taken) + " OF THE " + std::to_string(fields) + " FIELDS OF THIS LINE");
    }
    return UWORD(line, istart, istop);
  }
  std::string text(int kind) {
    int n = 0;
    float r = 0.0f;
    return std::string(word(kind, n, r));
  }
  int integer() {
    int n = 0;
    float r = 0.0f;
    word(2, n, r);
    return n;
  }
  float real() {
    int n = 0;
    float r = 0.0f;
    word(3, n, r);
    return r;
  }
};

// The first word of a line, upper-cased, without changing the line.
std::string first_word(const std::string& line, int IN) {
  std::string copy = line;
  Words w{copy, IN};
  return w.text(1);
}

// Rewinds the input and passes over its first line; false when the file ends there.
bool skip_first_line(int IN) {
  plat::rewind_unit(IN);
  std::string line;
  return read80(IN, line);
}

void ignored(int IOUT) { plat::wlist(IOUT, "Hydrograph Record will be ignored."); }

void reject(int IOUT, const char* first, const char* second, const std::string& line, bool say_ignored) {
  plat::wfmt(IOUT, "(A,A,/,A)", first, second, line);
  if (say_ignored) ignored(IOUT);
}

// Containing and interpolation column (or row) of a distance along the columns (rows), with the
// centres bracketing it. Sums are formed in single precision in the grid's order.
struct Located {
  int jc = 0, ji = 0, ic = 0, ii = 0;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

Located HYD_LOCATE(float x, float y) {
  Located p;
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  if (x < 0.0f) {
    p.jc = p.ji = 0;
  } else {
    float left = 0.0f, prev_centre = 0.0f;
    bool found = false;
    for (int j = 1; j <= NCOL; ++j) {
      const float right = left + gb::DELR(j);
      const float centre = left + gb::DELR(j) * 0.5f;
      if (right >= x) {
        found = true;
        p.jc = j;
        if (centre > x) {
          p.ji = j - 1;
          p.x0 = prev_centre;
          p.x1 = centre;
        } else {
          p.ji = j;
          p.x0 = centre;
          p.x1 = j == NCOL ? right : right + gb::DELR(j + 1) * 0.5f;
        }
        break;
      }
      left = right;
      prev_centre = centre;
    }
    if (!found) p.jc = p.ji = NCOL + 1;
  }
  if (y < 0.0f) {
    p.ic = p.ii = NROW + 1;
  } else {
    float below = 0.0f, prev_centre = 0.0f;  // top edge and centre of the row below
    bool found = false;
    for (int i = NROW; i >= 1; --i) {
      const float top = below + gb::DELC(i);
      const float centre = below + gb::DELC(i) * 0.5f;
      if (top >= y) {
        found = true;
        p.ic = i;
        if (centre > y) {
          p.ii = i + 1;
          p.y0 = prev_centre;
          p.y1 = centre;
        } else {
          p.ii = i;
          p.y0 = centre;
          p.y1 = i == 1 ? top : top + gb::DELC(i - 1) * 0.5f;
        }
        break;
      }
      below = top;
      prev_centre = centre;
    }
    if (!found) p.jc = p.ji = 0;
  }
  return p;
}

// Bilinear weights of the lower-left, lower-right, upper-right and upper-left cell centres.
void HYD_WEIGHTS(float x, float y, const Located& p, float (&w)[4]) {
  const float dx = (x - p.x0) / (p.x1 - p.x0);
  const float dy = (y - p.y0) / (p.y1 - p.y0);
  w[0] = 1.0f - dx - dy + dx * dy;
  w[1] = dx - dx * dy;
  w[2] = dx * dy;
  w[3] = dy - dx * dy;
}

// Value of head or drawdown point n for the current heads.
float bas_value(int n) {
  const int c = hydbas.cell(1, n), r = hydbas.cell(2, n), k = hydbas.cell(3, n);
  const bool interp = hydbas.interpolate(n) != 0;
  if (hydbas.check_status(n) != 0) {
    bool dry = gb::IBOUND(c, r, k) == 0;
    if (interp) dry = dry || gb::IBOUND(c + 1, r, k) == 0 || gb::IBOUND(c + 1, r - 1, k) == 0 || gb::IBOUND(c, r - 1, k) == 0;
    if (dry) return hydtab.no_value;
  }
  const float* w = &hydbas.weight(1, n);
  double h = static_cast<double>(w[0]) * gb::HNEW(c, r, k);
  if (w[1] > 0.0f) h += static_cast<double>(w[1]) * gb::HNEW(c + 1, r, k);
  if (w[2] > 0.0f) h += static_cast<double>(w[2]) * gb::HNEW(c + 1, r - 1, k);
  if (w[3] > 0.0f) h += static_cast<double>(w[3]) * gb::HNEW(c, r - 1, k);
  if (hydbas.array_code(n) == "DD") return hydbas.start_value(n) - static_cast<float>(h);
  return static_cast<float>(h);
}

void store_bas(int column) {
  hydtab.point_total = hydbas.count;
  for (int n = 1; n <= hydbas.count; ++n) hydtab.values(n, column) = bas_value(n);
}

// ---- Interbed points ----

// What the interbed-storage and subsidence packages give their points: the preconsolidation
// head and compaction arrays (column, row, system), their system count and, for a layer item,
// the number of systems counted for a subsidence point.
struct InterbedPackage {
  const char* word;
  HYD_POINT_SET& set;
  const char* none;         // listing line without points
  const char* summary_end;  // end of the summary line
  const plat::Array3<float>& (*hc)();
  const plat::Array3<float>& (*cp)();
  int (*systems)();
  int (*systems_to_layer)(int layer);
};

int ibs_systems() { return ibs_interbed_data::NIBLAY; }
int sub_systems() { return sub_interbed_data::NSYSND; }
// Interbed layers among layers 1 to `layer`.
int ibs_systems_to_layer(int layer) {
  int m = 0;
  const auto& f = ibs_interbed_data::IBSFLG;
  for (int k = 1; k <= layer && f.in_bounds(k); ++k)
    if (f(k) > 0) ++m;
  return m;
}
// No-delay systems among the first `layer` entries of the system list whose layer is above 0.
int sub_systems_to_layer(int layer) {
  int m = 0;
  const auto& l = sub_interbed_data::LAYND;
  for (int k = 1; k <= layer && l.in_bounds(k); ++k)
    if (l(k) > 0) ++m;
  return m;
}

const InterbedPackage IBS_POINTS = {"IBS", hydibs, "NO HYDROGRAPHS FOR IBS PACKAGE", "for the hydrographs of IBS arrays.",
                                    []() -> const plat::Array3<float>& { return ibs_interbed_data::HPCIB; },
                                    []() -> const plat::Array3<float>& { return ibs_interbed_data::COMPIB; },
                                    ibs_systems, ibs_systems_to_layer};
const InterbedPackage SUB_POINTS = {"SUB", hydsub, "NO HYDROGRAPHS FOR SUB PACKAGE", "for the hydrographs of SUB arrays.",
                                    []() -> const plat::Array3<float>& { return sub_interbed_data::HPCND; },
                                    []() -> const plat::Array3<float>& { return sub_interbed_data::NDCOMP; },
                                    sub_systems, sub_systems_to_layer};

// Value of interbed point n: "HC" and "CP" of one system (no_value where a cell of the point is
// inactive), "SB" the compaction summed over the point's systems, whatever the cells' status.
float interbed_value(const InterbedPackage& p, int n) {
  const HYD_POINT_SET& set = p.set;
  const int c = set.cell(1, n), r = set.cell(2, n), s = set.cell(3, n);
  const bool interp = set.interpolate(n) != 0;
  const float* w = &set.weight(1, n);
  auto at = [&](const plat::Array3<float>& A, int sys) {
    float v = w[0] * A(c, r, sys);
    if (interp) v += w[1] * A(c + 1, r, sys) + w[2] * A(c + 1, r - 1, sys) + w[3] * A(c, r - 1, sys);
    return v;
  };
  if (set.array_code(n) == "SB") {
    float v = 0.0f;
    for (int j = 1; j <= s; ++j) v += at(p.cp(), j);
    return v;
  }
  // The cells' status is taken in the layer numbered like the system, as for head points.
  bool dry = gb::IBOUND(c, r, s) == 0;
  if (interp) dry = dry || gb::IBOUND(c + 1, r, s) == 0 || gb::IBOUND(c + 1, r - 1, s) == 0 || gb::IBOUND(c, r - 1, s) == 0;
  if (dry) return hydtab.no_value;
  return at(set.array_code(n) == "HC" ? p.hc() : p.cp(), s);
}

void store_interbed(const InterbedPackage& p, int column) {
  for (int n = 1; n <= p.set.count; ++n) hydtab.values(hydtab.point_total + n, column) = interbed_value(p, n);
  hydtab.point_total += p.set.count;
}

// Reads the package's records of the hydrograph input, places their points behind those already
// in the value table and stores their values at set-up.
void read_interbed_points(const InterbedPackage& p, int IN) {
  const int IOUT = gb::ILISTUNIT;
  HYD_POINT_SET& set = p.set;
  set = {};
  int count = 0;
  std::string line;
  if (skip_first_line(IN))
    while (read80(IN, line))
      if (!blank(line) && first_word(line, IN) == p.word) ++count;
  const int nb = count > 0 ? count : 1;
  allocate_for_file(IN, "THE INTERBED HYDROGRAPH POINTS", [&] {
    set.array_code.allocate(1, nb);
    set.check_status.allocate(1, nb, 0);
    set.interpolate.allocate(1, nb, 0);
    set.cell.allocate(1, 3, 1, nb, 0);
    set.weight.allocate(1, 4, 1, nb, 0.0f);
  });
  if (count == 0) {
    plat::wlist(IOUT, std::string(" ") + p.none);
    return;
  }
  int n = 0;
  skip_first_line(IN);
  while (read80(IN, line)) {
    if (blank(line) || first_word(line, IN) != p.word) continue;
    n += 1;
    Words w{line, IN, 7};
    w.text(1);
    const std::string arr = w.text(1);
    const std::string intyp = w.text(1);
    const int klay = w.integer();
    const float x = w.real(), y = w.real();
    const std::string word = w.text(0);
    const std::string code = arr.substr(0, 2);
    if (code != "HC" && code != "CP" && code != "SB") {
      reject(IOUT, " Invalid array type was found on the following", " record:", line, true);
      n -= 1;
      continue;
    }
    set.array_code(n) = code;
    const bool sb = code == "SB";
    set.check_status(n) = sb ? 0 : 1;
    const int third = sb ? (klay < 1 ? 0 : p.systems_to_layer(klay)) : klay;
    const char ityp = intyp.empty() ? ' ' : intyp[0];
    const std::string label =
        code + std::string(1, ityp) + plat::sfmt("(I3.3)", klay) + std::string(plat::Chr<14>(word).view());
    plat::wfmt(IOUT, "(1X,A4,1X,A1,I7,1P,2E14.5,2X,A20)", set.array_code(n).view(), std::string(1, ityp), third, x, y,
               label);
    const Located q = HYD_LOCATE(x, y);
    if (ityp == 'C') {
      if (q.ic < 1 || q.ic > gb::NROW || q.jc < 1 || q.jc > gb::NCOL) {
        reject(IOUT, " Coordinates of the following record are ", "outside of the model grid:", line, true);
        n -= 1;
        continue;
      }
      set.interpolate(n) = 0;
      set.cell(1, n) = q.jc;
      set.cell(2, n) = q.ic;
      set.weight(1, n) = 1.0f;
    } else if (ityp == 'I') {
      if (q.ii < 2 || q.ii > gb::NROW || q.ji < 1 || q.ji > gb::NCOL - 1) {
        reject(IOUT, " Coordinates of the following record are ", "outside of the model grid:", line, false);
        n -= 1;
        continue;
      }
      float wt[4];
      HYD_WEIGHTS(x, y, q, wt);
      set.interpolate(n) = 1;
      set.cell(1, n) = q.ji;
      set.cell(2, n) = q.ii;
      for (int k = 0; k < 4; ++k) set.weight(k + 1, n) = wt[k];
    } else {
      reject(IOUT, " Invalid interpolation type was found on the ", "following hydrograph record:", line, true);
      n -= 1;
      continue;
    }
    // A preconsolidation-head or compaction point names one system, which must exist (and lie
    // within the grid's layers, whose status it is given).
    if (!sb && (klay < 1 || klay > p.systems() || klay > gb::NLAY)) {
      reject(IOUT, " Interbed system of the following record does not exist:", "", line, true);
      n -= 1;
      continue;
    }
    set.cell(3, n) = third;
    hydtab.labels(hydtab.point_total + n) = label;
  }
  set.count = n;
  if (n > 0) {
    plat::wfmt(IOUT, std::string("(' A total of ',I3,' points have been added ','") + p.summary_end + "')", n);
    store_interbed(p, 2);
  }
}

// ---- Stream points ----

struct StreamPackage {
  HYD_REACH_SET& set;
  const char* word;            // package word of the records
  const char* invalid_array;   // first part of the invalid-array line
  const char* summary_end;
};

const StreamPackage STR_POINTS = {hydstr, "STR", " Invalid streamflow array was found on the following", "for STR arrays."};
const StreamPackage SFR_POINTS = {hydsfr, "SFR", " Invalid SFR array was found on the following", "for SFR arrays."};

bool is_str(const StreamPackage& p) { return &p.set == &hydstr; }

int reach_count(const StreamPackage& p) {
  return is_str(p) ? karstel_boundary_lists::strnet.NSTRACT : sfr_stream_network::NSTRM;
}

// Position of the reach of segment s, reach r in the package's list; 0 when absent.
int find_reach(const StreamPackage& p, int s, int r) {
  const int n = reach_count(p);
  for (int l = 1; l <= n; ++l) {
    if (is_str(p)) {
      const auto& cell = karstel_boundary_lists::strnet.REACHCELL;
      if (cell(4, l) == s && cell(5, l) == r) return l;
    } else {
      const auto& cell = sfr_stream_network::REACHCELL;
      if (cell(4, l) == s && cell(5, l) == r) return l;
    }
  }
  return 0;
}

float stream_value(const StreamPackage& p, int i) {
  const int l = p.set.reach_index(i);
  if (l < 1) return hydtab.no_value;
  const plat::Chr<4>& code = p.set.array_code(i);
  if (is_str(p)) {
    const auto& s = karstel_boundary_lists::strnet;
    if (code == "ST") return s.REACHVAL(2, l);
    if (code == "SO") return s.REACHVAL(9, l);
    if (code == "SI") return s.REACHVAL(10, l);
    if (gb::IBOUND(s.REACHCELL(3, l), s.REACHCELL(2, l), s.REACHCELL(1, l)) == 0) return hydtab.no_value;
    return s.REACHVAL(11, l);
  }
  namespace sf = sfr_stream_network;
  if (code == "ST") return sf::REACHDATA(15, l);
  if (code == "SO") return sf::REACHDATA(9, l);
  if (code == "SI") return sf::REACHDATA(10, l);
  if (gb::IBOUND(sf::REACHCELL(3, l), sf::REACHCELL(2, l), sf::REACHCELL(1, l)) == 0) return hydtab.no_value;
  return sf::REACHDATA(11, l);
}

void count_stream_points(const StreamPackage& p, int IN) {
  HYD_REACH_SET& set = p.set;
  set = {};
  if (skip_first_line(IN)) {
    std::string line;
    while (read80(IN, line)) {
      if (blank(line)) continue;
      if (first_word(line, IN) == p.word) ++set.count;
    }
  }
  const int n = set.count > 0 ? set.count : 1;
  allocate_for_file(IN, "THE STREAM HYDROGRAPH POINTS", [&] {
    set.reach_index.allocate(1, n, 0);
    set.array_code.allocate(1, n);
    set.segment.allocate(1, n, 0);
    set.reach.allocate(1, n, 0);
  });
}

void prep_stream_points(const StreamPackage& p, int IN, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  HYD_REACH_SET& set = p.set;
  if (reach_count(p) <= 0) {
    plat::wfmt(IOUT, "(A,/,1X,A)", " No Active Streams in this Model", "Stream hydrograph records will be ignored.");
    // Points already placed keep their rows and take no_value while the package has no reaches.
    if (KPER == 1) set.count = 0;
    for (int i = 1; i <= set.count; ++i) set.reach_index(i) = 0;
    return;
  }
  if (KPER != 1) {
    // A later stress period may list the reaches differently: look each point's reach up again.
    for (int i = 1; i <= set.count; ++i) set.reach_index(i) = find_reach(p, set.segment(i), set.reach(i));
    return;
  }
  if (!skip_first_line(IN)) {
    set.count = 0;
  } else {
    int n = 0;
    std::string line;
    while (read80(IN, line)) {
      if (blank(line)) continue;
      Words w{line, IN};
      if (w.text(1) != p.word) continue;
      w.fields = 7;
      if (n + 1 > set.count) break;  // the count of set-up bounds the points
      n += 1;
      set.array_code(n) = w.text(1).substr(0, 4);
      const std::string intyp = w.text(1);
      w.integer();
      const int seg = static_cast<int>(w.real());
      const int rch = static_cast<int>(w.real());
      const std::string word = w.text(0);
      const std::string label = std::string(set.array_code(n).view().substr(0, 2)) + plat::sfmt("(I3.3,I3.3)", seg, rch) +
                                std::string(plat::Chr<12>(word).view());
      const plat::Chr<4>& code = set.array_code(n);
      if (!(code == "ST" || code == "SO" || code == "SI" || code == "SA")) {
        reject(IOUT, p.invalid_array, " record:", line, true);
        n -= 1;
        continue;
      }
      const int l = find_reach(p, seg, rch);
      if (l == 0) {
        plat::wlist(IOUT, " Hydrograph specified for non-existent stream reach");
        ignored(IOUT);
        n -= 1;
        continue;
      }
      if (intyp.empty() || intyp[0] != 'C') {
        reject(IOUT, " Invalid interpolation type was found on the ", "following record:", line, true);
        n -= 1;
        continue;
      }
      set.reach_index(n) = l;
      set.segment(n) = seg;
      set.reach(n) = rch;
      hydtab.labels(hydtab.point_total + n) = label;
    }
    plat::wfmt(IOUT, std::string("(' A total of ',I3,' hydrographs have been added ','") + p.summary_end + "')", n);
    set.count = n;
  }
  if (set.count > 0) {
    for (int j = 1; j <= set.count; ++j) hydtab.values(hydtab.point_total + j, 2) = stream_value(p, j);
    hydtab.point_total += set.count;
  }
}

void store_stream_points(const StreamPackage& p, int column) {
  HYD_REACH_SET& set = p.set;
  if (set.count < 1) return;
  for (int i = 1; i <= set.count; ++i) hydtab.values(hydtab.point_total + i, column) = stream_value(p, i);
  hydtab.point_total += set.count;
}

}  // namespace

void HYD_READ_BAS(int IN, int IGRID) {
  check_grid(IGRID);
  const int IOUT = gb::ILISTUNIT;
  hydtab = {};
  hydbas = {};
  hyd_active = false;
  plat::wfmt(IOUT, "(1X,/1X,'HYD -- HYDROGRAPH DATA FOR BAS PACKAGE,',' VERSION 7, 07/14/2006',/1X,"
                   "'        INPUT READ FROM UNIT',I3)",
             IN);
  std::string line;
  URDLINE(IN, line, LINELEN, "THE FIRST LINE OF THE HYDROGRAPH INPUT");
  {
    Words w{line, IN, 3};
    w.integer();
    hydtab.save_unit = w.integer();
    hydtab.no_value = w.real();
  }
  plat::wfmt(IOUT, "(1X,'HYDROGRAPH VALUES WILL BE SAVED ON UNIT:',I4,/1X,'HYDROGRAPH VALUES AT DRY CELLS WILL BE:',"
                   "1PG14.5)",
             hydtab.save_unit, hydtab.no_value);
  // The hydrograph file is binary output of the name file.
  if (!plat::unit_is_binary_output(hydtab.save_unit))
    stop_input_value(IN, "SAVE UNIT " + std::to_string(hydtab.save_unit) +
                             " IS NOT A DATA(BINARY) FILE OF THE NAME FILE");
  // Counting pass.
  int nrec = 0, nbas = 0;
  skip_first_line(IN);
  while (read80(IN, line)) {
    if (blank(line)) continue;
    ++nrec;
    if (first_word(line, IN) == "BAS") ++nbas;
  }
  allocate_for_file(IN, "THE HYDROGRAPH TABLES", [&] {
    hydtab.values.allocate(1, nrec > 0 ? nrec : 1, 1, 2, 0.0f);
    hydtab.labels.allocate(1, nrec > 0 ? nrec : 1);
  });
  if (nrec > 0)
    plat::wfmt(IOUT, "(1X,/1X,'ARR INTYP  KLAY     XL            YL         HYDLBL',/1X,64('-'))");
  const int nb = nbas > 0 ? nbas : 1;
  allocate_for_file(IN, "THE HYDROGRAPH POINTS", [&] {
    hydbas.array_code.allocate(1, nb);
    hydbas.check_status.allocate(1, nb, 0);
    hydbas.interpolate.allocate(1, nb, 0);
    hydbas.cell.allocate(1, 3, 1, nb, 0);
    hydbas.weight.allocate(1, 4, 1, nb, 0.0f);
    hydbas.start_value.allocate(1, nb, 0.0f);
  });
  hyd_active = true;
  if (nbas == 0) {
    plat::wfmt(IOUT, "(1X,'NO HYDROGRAPHS FOR BAS PACKAGE')");
    return;
  }
  int n = 0;
  skip_first_line(IN);
  while (read80(IN, line)) {
    if (blank(line)) continue;
    if (first_word(line, IN) != "BAS") continue;
    n += 1;
    Words w{line, IN, 7};
    w.text(1);
    const std::string arr = w.text(1);
    hydbas.array_code(n) = arr.substr(0, 4);
    const std::string intyp = w.text(1);
    const int klay = w.integer();
    const float x = w.real(), y = w.real();
    const std::string word = w.text(0);
    const char ityp = intyp.empty() ? ' ' : intyp[0];
    const std::string label = std::string(hydbas.array_code(n).view().substr(0, 2)) + std::string(1, ityp) +
                              plat::sfmt("(I3.3)", klay) + std::string(plat::Chr<14>(word).view());
    plat::wfmt(IOUT, "(1X,A4,1X,A1,I7,1P,2E14.5,2X,A20)", hydbas.array_code(n).view(), std::string(1, ityp), klay, x, y,
               label);
    const plat::Chr<4>& code = hydbas.array_code(n);
    if (!(code == "HD" || code == "DD")) {
      reject(IOUT, " Invalid array type was found on the following", " record:", line, true);
      n -= 1;
      continue;
    }
    hydbas.check_status(n) = 1;
    const Located p = HYD_LOCATE(x, y);
    if (ityp == 'C') {
      hydbas.interpolate(n) = 0;
      if (p.ic < 1 || p.ic > gb::NROW || p.jc < 1 || p.jc > gb::NCOL) {
        reject(IOUT, " Coordinates of the following record are ", "outside of the model grid:", line, true);
        n -= 1;
        continue;
      }
      hydbas.cell(1, n) = p.jc;
      hydbas.cell(2, n) = p.ic;
      hydbas.weight(1, n) = 1.0f;
      hydbas.weight(2, n) = hydbas.weight(3, n) = hydbas.weight(4, n) = 0.0f;
    } else if (ityp == 'I') {
      // The interpolation area is tested before any weight is formed from the bracketing centres.
      if (p.ii < 2 || p.ii > gb::NROW || p.ji < 1 || p.ji > gb::NCOL - 1) {
        reject(IOUT, " Coordinates of the following record are ", "outside of the model grid:", line, false);
        n -= 1;
        continue;
      }
      float wt[4];
      HYD_WEIGHTS(x, y, p, wt);
      hydbas.interpolate(n) = 1;
      hydbas.cell(1, n) = p.ji;
      hydbas.cell(2, n) = p.ii;
      for (int q = 0; q < 4; ++q) hydbas.weight(q + 1, n) = wt[q];
    } else {
      reject(IOUT, " Invalid interpolation type was found on the ", "following record:", line, true);
      n -= 1;
      continue;
    }
    // A layer outside the grid has no cell to take a value from.
    if (klay < 1 || klay > gb::NLAY) {
      reject(IOUT, " Layer of the following record is outside the model grid:", "", line, true);
      n -= 1;
      continue;
    }
    hydbas.cell(3, n) = klay;
    if (code == "DD") {
      const int c = hydbas.cell(1, n), r = hydbas.cell(2, n);
      const auto& S = gb::STRT;
      if (hydbas.interpolate(n) != 0) {
        const float* wt = &hydbas.weight(1, n);
        hydbas.start_value(n) =
            wt[0] * S(c, r, klay) + wt[1] * S(c + 1, r, klay) + wt[2] * S(c + 1, r - 1, klay) + wt[3] * S(c, r - 1, klay);
      } else {
        hydbas.start_value(n) = S(c, r, klay);
      }
    }
    hydtab.labels(n) = label;
  }
  hydbas.count = n;
  hydtab.point_total = n;
  if (n > 0) store_bas(2);
}

void HYD_COUNT_STR(int IN, int IGRID) {
  check_grid(IGRID);
  count_stream_points(STR_POINTS, IN);
}
void HYD_COUNT_SFR(int IN, int IGRID) {
  check_grid(IGRID);
  count_stream_points(SFR_POINTS, IN);
}
void HYD_PREP_STR(int IN, int KPER, int IGRID) {
  check_grid(IGRID);
  if (hyd_active) prep_stream_points(STR_POINTS, IN, KPER);
}
void HYD_PREP_SFR(int IN, int KPER, int IGRID) {
  check_grid(IGRID);
  if (hyd_active) prep_stream_points(SFR_POINTS, IN, KPER);
}

void HYD_STORE_BAS(int IHYDLOC, int IGRID) {
  check_grid(IGRID);
  if (hyd_active) store_bas(IHYDLOC);
}
void HYD_READ_IBS(int IN, int IGRID) {
  check_grid(IGRID);
  if (hyd_active) read_interbed_points(IBS_POINTS, IN);
}
void HYD_READ_SUB(int IN, int IGRID) {
  check_grid(IGRID);
  if (hyd_active) read_interbed_points(SUB_POINTS, IN);
}
void HYD_STORE_IBS(int IHYDLOC, int IGRID) {
  check_grid(IGRID);
  if (hyd_active) store_interbed(IBS_POINTS, IHYDLOC);
}
void HYD_STORE_SUB(int IHYDLOC, int IGRID) {
  check_grid(IGRID);
  if (hyd_active) store_interbed(SUB_POINTS, IHYDLOC);
}
void HYD_STORE_STR(int IHYDLOC, int IGRID) {
  check_grid(IGRID);
  if (hyd_active) store_stream_points(STR_POINTS, IHYDLOC);
}
void HYD_STORE_SFR(int IHYDLOC, int IGRID) {
  check_grid(IGRID);
  if (hyd_active) store_stream_points(SFR_POINTS, IHYDLOC);
}

void HYD_WRITE(int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  if (!hyd_active) return;
  const int N = hydtab.point_total;
  if (N < 1) return;
  const int iu = hydtab.save_unit;
  if (KPER == 1 && KSTP == 1) {
    plat::wfmt(gb::ILISTUNIT, "(1X,'A TOTAL OF ',I3,' HYDROGRAPH POINTS HAVE BEEN ','PREPARED.')", N);
    const int head[2] = {N, gb::ITIMEUNIT};
    plat::write_bytes(iu, head, sizeof head);
    plat::write_bytes(iu, "TIME", 4);
    for (int n = 1; n <= N; ++n) plat::write_bytes(iu, hydtab.labels(n).view().data(), 20);
    const float zero = 0.0f;
    plat::write_bytes(iu, &zero, sizeof zero);
    plat::write_bytes(iu, &hydtab.values(1, 2), sizeof(float) * static_cast<std::size_t>(N));
  }
  const float t = gb::TOTIM;
  plat::write_bytes(iu, &t, sizeof t);
  plat::write_bytes(iu, &hydtab.values(1, 1), sizeof(float) * static_cast<std::size_t>(N));
}

void HYD_DEALLOC(int IGRID) {
  check_grid(IGRID);
  reset_hyd_module();
}
