// Records found by name through an index formed once give what a search of the table gives: the
// first record 1..count of the name (trailing blanks ignored), or 0.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "input/name_index.h"
#include "input/table_reader.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace {

struct NamedRow {
  plat::Chr<16> name;
  plat::Chr<16> other;
};

}  // namespace

// A table with element 0 (the defaults), a name given twice, one with blanks inside and a
// blank one: each name finds its first record up to the count, and none beyond it.
TEST(NameIndex, FindsTheFirstRecordOfTheNameWithinTheCount) {
  plat::Array1<NamedRow, 0> tab;
  tab.allocate(0, 6);
  const char* names[] = {"zero", "topo_a", "topo b", "topo_a", "", "hyd_1", "late"};
  for (int i = 0; i <= 6; ++i) {
    tab(i).name = names[i];
    tab(i).other = "x";
  }
  const dbio::NameIndex by_name(tab, 5);
  struct Case {
    const char* name;
    int want;
  };
  const Case cases[] = {{"topo_a", 1}, {"topo_a   ", 1}, {"topo b", 2}, {"hyd_1", 5}, {"", 4},
                        {"zero", 0},   {"late", 0},      {"topo", 0},   {"topo_ab", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(by_name.find(c.name), c.want) << '"' << c.name << '"';
    EXPECT_EQ(by_name.find(c.name), dbio::find_name(tab, 5, c.name)) << '"' << c.name << '"';
  }
  // Another field's names, by the getter.
  const dbio::NameIndex by_other(tab, 6, [](const NamedRow& r) { return r.other.view(); });
  EXPECT_EQ(by_other.find("x"), 1);
  // A count beyond the table reads to its end; an empty table finds nothing.
  EXPECT_EQ(dbio::NameIndex(tab, 99).find("late"), 6);
  EXPECT_EQ(dbio::NameIndex(plat::Array1<NamedRow>{}, 3).find("topo_a"), 0);
}

// Many names drawn from a few, so that most are given several times, each looked up against the
// search of the table.
TEST(NameIndex, AgreesWithTheSearchOfTheTableOnManyRepeatedNames) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, 300);
  plat::Array1<NamedRow> tab;
  tab.allocate(1, 1000);
  for (int i = 1; i <= 1000; ++i) tab(i).name = "n" + std::to_string(pick(rng));
  for (const int count : {0, 1, 250, 1000}) {
    const dbio::NameIndex by_name(tab, count);
    for (int k = 0; k <= 320; ++k) {
      const std::string name = "n" + std::to_string(k);
      EXPECT_EQ(by_name.find(name), dbio::find_name(tab, count, name)) << name << " of " << count;
    }
  }
}
