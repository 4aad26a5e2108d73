// What a list-directed statement tells of the shape of its record: the records that gave it
// values, the items the first of them filled, a slash that ended it, and values left on the
// record after the last item. Readers whose records must fill their fields exactly use these.
#include <gtest/gtest.h>

#include <string>

#include "platform/listio.h"

namespace {

struct ShapeCase {
  const char* text;
  int items;  // reals asked for
  int records, on_first;
  bool slash;
  int before_slash;
  bool follow;
};

TEST(ListRecordShape, RecordsItemsSlashAndValuesLeft) {
  const ShapeCase cases[] = {
      // A record that fills its three items exactly, and one that holds a fourth value.
      {"1 2 3\n4 5 6\n", 3, 1, 3, false, 0, false},
      {"1 2 3 4\n", 3, 1, 3, false, 0, true},
      // A decimal comma splits a value in two: "200,0 1,35" is four values.
      {"200,0 1,35\n", 3, 1, 3, false, 0, true},
      // Two values short: the third item comes from the next record.
      {"1 2\n3 4\n", 3, 2, 2, false, 0, true},
      // Short at the end of the text: the first record gave two of the three.
      {"1 2\n", 3, 1, 2, false, 0, false},
      // Blank records before the first value are no records of the statement's values.
      {"\n\n1 2 3\n", 3, 1, 3, false, 0, false},
      // A slash ends the statement; what follows it is no value.
      {"1/ 2 3\n", 3, 1, 1, true, 1, false},
      {"1 2 3 / comment\n", 3, 1, 3, true, 3, false},
      {"/ 1\n", 3, 1, 0, true, 0, false},
      // A repeat serves several items from one record; a repeat left over is a value left.
      {"3*1\n", 3, 1, 3, false, 0, false},
      {"4*1\n", 3, 1, 3, false, 0, true},
      // Null values between commas count as items given.
      {"1,,3\n", 3, 1, 3, false, 0, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.text);
    plat::ListReader r{std::string_view(c.text)};
    float v = 0.f;
    for (int k = 0; k < c.items; ++k) r >> v;
    EXPECT_EQ(r.value_records(), c.records);
    EXPECT_EQ(r.items_on_first_record(), c.on_first);
    EXPECT_EQ(r.ended_by_slash(), c.slash);
    EXPECT_EQ(r.items_before_slash(), c.before_slash);
    EXPECT_EQ(r.values_follow(), c.follow);
  }
}

// A name holding a slash ends the record at the slash: the fields after it keep their values.
TEST(ListRecordShape, SlashInsideANameEndsTheRecord) {
  plat::ListReader r{std::string_view("1 hru/1 7\n")};
  int num = 0, after = -1;
  plat::Chr<16> name;
  r >> num >> name >> after;
  EXPECT_EQ(r.iostat(), 0);
  EXPECT_EQ(name.str().substr(0, 3), "hru");
  EXPECT_EQ(after, -1);
  EXPECT_TRUE(r.ended_by_slash());
  EXPECT_EQ(r.items_before_slash(), 2);
}

}  // namespace
