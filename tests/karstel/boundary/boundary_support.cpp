/*
 * Lays out a small model run on disk, puts its shared arrays in a known state and reads back what
 * the packages wrote. A test adds its package files and format changes first, because the set-up
 * reads them; heads, terms and budget settings go straight into the global arrays and so come
 * after it. Results come back from the budget table in memory or from the cell-by-cell file, which
 * is parsed front to back through a byte cursor.
 */
#include "karstel/boundary/boundary_support.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_packages.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;

namespace boundary_test {

void Grid::package(const std::string& key, int unit, const std::string& file, const std::string& text) {
  put(file, text);
  put("karstel.nam", get("karstel.nam") + key + " " + std::to_string(unit) + " " + file + "\n");
}

void Grid::fixed_format() {
  std::string bas = get("bas.txt");
  // The line break is put back so that the line still ends there. The file must contain FREE at a
  // line's end: otherwise find gives npos and replace throws.
  bas.replace(bas.find("FREE\n"), 5, "\n");
  put("bas.txt", bas);
}

void Grid::setup() {
  // A name file needs a solver once the system builds one: SIP without outer iterations, which
  // leaves every head as the test sets it.
  const std::string nam = get("karstel.nam");
  // The leading line break ties a match to the start of a line, so a solver's key inside a file
  // name does not count.
  if (package_built(karstel_unit_table::Slot::SIP) && nam.find("\nSIP ") == std::string::npos &&
      nam.find("\nPCG ") == std::string::npos && nam.find("\nDE4 ") == std::string::npos &&
      nam.find("\nZKR ") == std::string::npos)
    put("karstel.nam", nam + "SIP 97 sip.txt\n");
  qlnk_karstel_setup();
}

void clear_terms() {
  gb::HCOEF.fill(0.0);
  gb::RHSIDE.fill(0.0);
}

void set_heads(double h) { gb::HNEW.fill(h); }

void budget_step(int icbcfl, float delt, int auxsave) {
  gb::ICBCFL = icbcfl;
  gb::IAUXSAVE = auxsave;
  gb::DELT = delt;
  gb::PERTIME = delt;
  gb::TOTIM = delt;
  // The next budget lands in entry 1, where term(1) finds it, however many budgets ran before.
  karstel_budget_table::NBUDNEXT = 1;
}

namespace {

struct Bytes {
  std::string data;
  std::size_t p = 0;
  bool more() const { return p < data.size(); }
  template <class T>
  T get() {
    T v{};
    // A read past the end gives zero, yet the cursor still moves on, so more() turns false and the
    // record loop ends.
    if (p + sizeof v <= data.size()) std::memcpy(&v, data.data() + p, sizeof v);
    p += sizeof v;
    return v;
  }
  std::string text(std::size_t n) {
    std::string s = data.substr(p, n);
    p += n;
    return s;
  }
};

}  // namespace

std::vector<BudgetRecord> read_budget_file(const std::string& path) {
  plat::flush_all_units();
  std::ifstream f(path, std::ios::binary);
  Bytes b{std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>())};
  std::vector<BudgetRecord> out;
  while (b.more()) {
    BudgetRecord r;
    r.kstp = b.get<int>();
    r.kper = b.get<int>();
    r.name = b.text(16);
    r.ncol = b.get<int>();
    r.nrow = b.get<int>();
    r.nlay = b.get<int>();
    const int nlayer = r.ncol * r.nrow;
    // A full array has no code or times after its sizes: 3 columns, 2 rows and 2 layers are
    // followed directly by 12 values.
    if (r.nlay > 0) {
      for (int n = 0; n < nlayer * r.nlay; ++n) r.values.push_back(b.get<float>());
      out.push_back(r);
      continue;
    }
    r.code = b.get<int>();
    r.delt = b.get<float>();
    r.pertim = b.get<float>();
    r.totim = b.get<float>();
    if (r.code == 1) {
      for (int n = 0; n < nlayer * -r.nlay; ++n) r.values.push_back(b.get<float>());
    } else if (r.code == 4) {
      for (int n = 0; n < nlayer; ++n) r.values.push_back(b.get<float>());
    } else if (r.code == 3) {
      for (int n = 0; n < nlayer; ++n) r.layers.push_back(b.get<int>());
      for (int n = 0; n < nlayer; ++n) r.values.push_back(b.get<float>());
    } else {
      int naux = 0;
      if (r.code == 5) {
        // The stored count includes the rate itself, so 2 means one auxiliary name and one extra
        // value per entry.
        naux = b.get<int>() - 1;
        for (int n = 0; n < naux; ++n) r.auxnames.push_back(b.text(16));
      }
      const int nlist = b.get<int>();
      for (int n = 0; n < nlist; ++n) {
        r.cells.push_back(b.get<int>());
        r.rates.push_back(b.get<float>());
        std::vector<float> a;
        for (int m = 0; m < naux; ++m) a.push_back(b.get<float>());
        r.aux.push_back(a);
      }
    }
    out.push_back(r);
  }
  return out;
}

Term term(int n) {
  namespace bt = karstel_budget_table;
  // The table keeps volumes in rows 1 and 2 and rates in rows 3 and 4, while Term takes the rates
  // first.
  return {std::string(bt::BUDNAM(n).view()), bt::BUDVAL(3, n), bt::BUDVAL(4, n), bt::BUDVAL(1, n), bt::BUDVAL(2, n)};
}

}  // namespace boundary_test
