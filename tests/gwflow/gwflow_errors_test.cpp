// Bad gwflow inputs stop the run with a message naming the file, the line and what was wrong,
// before any number indexes a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "control/object_counts_module.h"
#include "gwflow/gwflow_setup.h"
#include "gwflow_support.h"

using gwflow_test::GwProject;

namespace {

// Line number (from 1) of the first line of a file that holds `text`.
int line_of(const GwProject& p, const std::string& file, const std::string& text) {
  // The file is read as it stands on disk now, so a call has to come after the case's edit; the
  // number then counts lines of the changed file, which is what the run reads.
  const auto lines = test_support::lines_of(p.get(file));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
  }
  // Without a hit the expected message reads "line -1", so a mistyped `at_line` makes the
  // comparison fail and shows itself in the printed text.
  return -1;
}

// One bad input: a fixture, one change that spoils it, and the three parts from which the test
// puts together the message it expects.
struct Case {
  // Printed when an expectation fails, since all the cases share one test.
  const char* what;
  const char* fixture;
  // Runs on a freshly built project, before the simulation starts; it may edit files, set switches
  // or change object counts.
  std::function<void(const GwProject&)> prepare;
  const char* file;     // the file the message names
  // Has to be the text as it reads after `prepare`. It is usually the changed line, but it is
  // another one where the fault only shows later, as with a zone value of 0 that is reported at
  // the first cell using it.
  const char* at_line;  // text of the line it names
  // Only the beginning has to match, so an entry may stop early, as the one ending in "as" does.
  const char* message;  // what follows "<file> line <n>: "
};

// Shortens the cases below that first have to switch on the process whose file they spoil.
void set(const GwProject& p, const char* label, int value) { p.set_switch(label, value); }

}  // namespace

// Each case breaks one value of an otherwise complete project and compares file, line number and
// wording. The line number is looked up rather than written down, so lines added to a fixture do
// not upset the table.
TEST(GwflowErrors, BadInputsStopNamingTheFileAndTheLine) {
  using gwflow_test::kStructured;
  using gwflow_test::kUnstructured;
  // The structured grid has 4 columns and 12 positions counted along the rows, so position 4 is
  // row 1, column 4. Only 7 positions hold a cell; position 1 holds none. In the neighbour cases
  // the line named belongs to the cell with the surplus entry: when cell 5 drops cell 6, the line
  // of cell 6 is named, although the line of cell 5 was edited. A cell listing a neighbour twice
  // fails the same check, as 2 entries face 1.
  const Case cases[] = {
      {"unknown grid type", kStructured, [](const GwProject& p) { p.edit("gwflow.input", "\nstructured\n", "\nrectangular\n"); },
       "gwflow.input", "rectangular",
       "the grid gives grid_type \"rectangular\", which is none of \"structured\" and \"unstructured\""},
      {"unreadable time step", kStructured,
       [](const GwProject& p) { p.edit("gwflow.input", "1.0        time step", "x.0        time step"); },
       "gwflow.input", "time step", "the time step: cannot read \"x.0\" as"},
      {"time step of 0", kStructured,
       [](const GwProject& p) { p.edit("gwflow.input", "1.0        time step", "0.0        time step"); },
       "gwflow.input", "time step", "the time step 0.000000 must be above 0 days"},
      {"status outside 0 to 2", kStructured, [](const GwProject& p) { p.edit("gwflow.input", "0 1 1 0\n", "0 3 1 0\n"); },
       "gwflow.input", "0 3 1 0", "status 3 at row 1, column 2 is none of 0 (inactive), 1 (active) and 2 (boundary)"},
      {"zone beyond the zones", kStructured, [](const GwProject& p) { p.edit("gwflow.input", "1 2 0 1\n", "1 3 0 1\n"); },
       "gwflow.input", "1 3 0 1", "hydraulic conductivity zone 3 is outside 1 to 2"},
      {"negative recharge delay", kStructured,
       [](const GwProject& p) { p.edit("gwflow.input", "5.0 0.0 20.0 40.0", "-5.0 0.0 20.0 40.0"); }, "gwflow.input",
       "-5.0 0.0", "the recharge delay -5.000000 of cell 3 is below 0 days"},
      {"streambed thickness of 0", kStructured, [](const GwProject& p) { p.edit("gwflow.input", "2  1.0\n", "2  0.0\n"); },
       "gwflow.input", "2  0.0", "streambed thickness of zone 2 is 0.000000; it must be above 0"},
      {"file ends within the grid", kStructured,
       [](const GwProject& p) {
         // Cutting the text just before the heading leaves the last row of the block above as the
         // end of the file, and that row is the line the message names. If the heading were not
         // found, substr would keep the whole text and the run would not stop here.
         const std::string text = p.get("gwflow.input");
         p.put("gwflow.input", text.substr(0, text.find("extinction_depth")));
       },
       "gwflow.input", "0.0 15.0 0.0 0.0", "the file ends before the extinction depth heading"},
      {"observation position without a cell", kStructured, [](const GwProject& p) { p.edit("gwflow.input", "\n6\n8\n", "\n6\n1 second\n"); },
       "gwflow.input", "1 second", "observation cell 1 (row 1, column 1) holds no cell"},
      {"observation position outside the grid", kStructured,
       [](const GwProject& p) { p.edit("gwflow.input", "\n6\n8\n", "\n13 first\n8\n"); }, "gwflow.input",
       "13 first", "observation cell 13 is not a grid position (1 to 12)"},
      {"unstructured neighbour outside the grid", kUnstructured,
       [](const GwProject& p) { p.edit("gwflow.input", "10000.0 1 5\n", "10000.0 1 9\n"); }, "gwflow.input",
       "10000.0 1 9", "neighbour cell 9 is outside 1 to 7"},
      {"unstructured neighbour that does not list the cell back", kUnstructured,
       [](const GwProject& p) { p.edit("gwflow.input", "250.0 150.0 10000.0 3 2 6 4", "250.0 150.0 10000.0 2 2 4"); },
       "gwflow.input", "6 1 107.0", "cell 6 lists cell 5 as a neighbour more often than cell 5 lists cell 6"},
      {"unstructured neighbour listed twice", kUnstructured,
       [](const GwProject& p) { p.edit("gwflow.input", "50.0 150.0 10000.0 1 4", "50.0 150.0 10000.0 2 4 4"); },
       "gwflow.input", "3 1 104.0", "cell 3 lists cell 4 as a neighbour more often than cell 4 lists cell 3"},
      {"unstructured zone of 0", kUnstructured,
       [](const GwProject& p) { p.edit("gwflow.input", "2 1 102.0 21.0 1 2", "2 1 102.0 21.0 0 2"); }, "gwflow.input",
       "2 1 102.0 21.0 0 2", "hydraulic conductivity zone 0 is outside 1 to 2"},
      {"specific yield of 0 in a cell", kStructured, [](const GwProject& p) { p.edit("gwflow.input", "2  0.25\n", "2  0.00\n"); },
       "gwflow.input", "1 1 2 1", "the specific yield 0.000000 of cell 2 must be above 0"},
      {"unstructured cell area of 0", kUnstructured,
       [](const GwProject& p) { p.edit("gwflow.input", "50.0 150.0 10000.0 1 4", "50.0 150.0 0.0 1 4"); }, "gwflow.input",
       "50.0 150.0 0.0 1 4", "the area 0.000000 of cell 3 must be above 0"},
      {"unstructured values per line of 0", kUnstructured,
       [](const GwProject& p) { p.edit("gwflow.input", "5          values", "0          values"); }, "gwflow.input",
       "0          values", "the number of values per line of the grid outputs 0 must be 1 or more"},
      {"link to a channel beyond the channels", kStructured,
       [](const GwProject& p) { p.edit("gwflow.chancells", "8    99.0  2", "8    99.0  5"); }, "gwflow.chancells",
       "8    99.0  5", "channel 5 is outside 1 to 2"},
      {"channel cell at a position without a cell", kStructured,
       [](const GwProject& p) { p.edit("gwflow.chancells", "\n2   101.5", "\n1   101.5"); }, "gwflow.chancells",
       "1   101.5", "channel cell 1 (row 1, column 1) holds no cell"},
      {"streambed zone of 0", kStructured,
       [](const GwProject& p) { p.edit("gwflow.chancells", "80.0  1", "80.0  0"); }, "gwflow.chancells", "80.0  0",
       "streambed conductivity zone 0 is outside 1 to 2"},
      {"negative channel length in a cell", kStructured,
       [](const GwProject& p) { p.edit("gwflow.chancells", "7   100.0  2   80.0  1", "7   100.0  2  -80.0  1"); },
       "gwflow.chancells", "7   100.0  2  -80.0  1", "the channel length -80.000000 in the cell must not be below 0"},
      {"negative streambed conductivity", kStructured, [](const GwProject& p) { p.edit("gwflow.input", "2  0.7\n", "2  -0.7\n"); },
       "gwflow.input", "2  -0.7", "streambed hydraulic conductivity of zone 2 is -0.700000; it must not be below 0"},
      {"HRU links out of their order", kStructured,
       [](const GwProject& p) { p.edit("gwflow.hrucell", "2  10000.0  10", "3  10000.0  10"); }, "gwflow.hrucell",
       "3  10000.0  10", "a link of HRU 3 where the links of HRU 2 begin"},
      {"listed HRU beyond the HRUs", kStructured, [](const GwProject& p) { p.edit("gwflow.hrucell", "\n2\n1\n2\n", "\n2\n1\n5 listed\n"); },
       "gwflow.hrucell", "5 listed", "HRU 5 is outside 1 to 2"},
      {"HRU area of 0", kStructured,
       [](const GwProject& p) { p.edit("gwflow.hrucell", "2  10000.0  10", "2  0.0  10"); }, "gwflow.hrucell",
       "2  0.0  10", "HRU area 0.000000 must be above 0"},
      {"HRU overlaps adding up to more than its area", kStructured,
       [](const GwProject& p) { p.edit("gwflow.hrucell", "1  20000.0   7  10000.0", "1  20000.0   7  20000.0"); },
       "gwflow.hrucell", "1  20000.0   7  20000.0",
       "the overlap areas of HRU 1 add up to 1.250000 times its area; they must not exceed its area"},
      {"negative HRU overlap", kStructured,
       [](const GwProject& p) { p.edit("gwflow.hrucell", "2  10000.0  10   2500.0", "2  10000.0  10  -2500.0"); },
       "gwflow.hrucell", "2  10000.0  10  -2500.0", "overlap area -2500.000000 must not be below 0"},
      {"landscape-unit overlaps adding up to more than its area", kStructured,
       [](const GwProject& p) {
         set(p, "connection type", 2);
         // The order is the same in all cases on an optional file: the switch, then `option`, then
         // the edit of that file.
         p.option("gwflow.lsucell");
         // The unit's area is 40000 and its overlap with cell 7 grows from 20000 to 40000. Its
         // other overlaps hold 10000, so the sum is 50000, or 1.25 times the area; before the edit
         // it was 0.75.
         p.edit("gwflow.lsucell", "1 40000.0 7 20000.0", "1 40000.0 7 40000.0");
       },
       "gwflow.lsucell", "1 40000.0 7 40000.0",
       "the overlap areas of landscape unit 1 add up to 1.250000 times its area; they must not exceed its area"},
      {"no solute transport sub-step", kStructured,
       [](const GwProject& p) {
         set(p, "solute transport", 1);
         p.option("gwflow.solutes");
         // The word after the 0 gives `line_of` a text that occurs nowhere earlier, which a bare 0
         // would not. The added "changed", "first" or "second" in other cases does the same.
         p.edit("gwflow.solutes", "header\n4\n", "header\n0 sub-steps\n");
       },
       "gwflow.solutes", "0 sub-steps", "the number of transport sub-steps 0 must be 1 or more"},
      {"retardation factor of 0", kStructured,
       [](const GwProject& p) {
         set(p, "solute transport", 1);
         p.option("gwflow.solutes");
         p.edit("gwflow.solutes", "p   2.0 0.00 0.1", "p   0.0 0.00 0.1");
       },
       "gwflow.solutes", "p   0.0 0.00 0.1", "the retardation factor 0.000000 of p must be above 0"},
      {"canal bed thickness of 0", kStructured,
       [](const GwProject& p) {
         set(p, "canal seepage", 1);
         p.option("gwflow.canals");
         // The fifth value of the line is the bed thickness, and the first is the canal id that
         // the message repeats.
         p.edit("gwflow.canals", "1 1 2.0 1.0 0.5 120 273", "1 1 2.0 1.0 0.0 120 273");
       },
       "gwflow.canals", "1 1 2.0 1.0 0.0 120 273", "the bed thickness 0.000000 of canal 1 must be above 0"},
      {"negative tile conductance", kStructured,
       [](const GwProject& p) {
         set(p, "tile drainage", 1);
         p.option("gwflow.tiles");
         // Both factors are reported together, so the line named is that of the second one, even
         // though the message also prints the valid 0.5.
         p.edit("gwflow.tiles", "\n0.5\n2.0\n", "\n0.5\n-2.0 changed\n");
       },
       "gwflow.tiles", "-2.0 changed", "the conductance factors 0.500000 and -2.000000 must not be below 0"},
      {"cell group of the cell-HRU links without a cell", kStructured,
       [](const GwProject& p) { p.edit("gwflow.cellhru", "\n2   1", "\n1   1"); }, "gwflow.cellhru", "1   1  10000.0",
       "cell 1 (row 1, column 1) holds no cell"},
      {"landscape-unit links out of their order", kStructured,
       [](const GwProject& p) {
         set(p, "connection type", 2);
         p.option("gwflow.lsucell");
         // Links have to stand in the order of their units. With the first link of unit 3
         // relabelled as 2, the reader meets unit 2 where it expects unit 3 to begin.
         p.edit("gwflow.lsucell", "3 10000.0 10", "2 10000.0 10");
       },
       "gwflow.lsucell", "2 10000.0 10", "a link of landscape unit 2 where the links of landscape unit 3 begin"},
      {"pump at a position without a cell", kStructured,
       [](const GwProject& p) {
         set(p, "specified pumping", 1);
         p.option("gwflow.pumpex");
         // Position 4 lies inside the grid but holds no cell, so this reaches a different check
         // from the one for positions beyond 12.
         p.edit("gwflow.pumpex", "\n8 0\n", "\n4 0\n");
       },
       "gwflow.pumpex", "4 0", "pump cell 4 (row 1, column 4) holds no cell"},
      {"tile group cell beyond the cells", kStructured,
       [](const GwProject& p) {
         set(p, "tile drainage", 1);
         p.option("gwflow.tiles");
         // Tile groups hold cell numbers, 1 to 7, and not grid positions. An 8 is therefore
         // refused here, while the pump file above accepts 8 as a position.
         p.edit("gwflow.tiles", "group 2\n1\n4\n", "group 2\n1\n8 changed\n");
       },
       "gwflow.tiles", "8 changed", "tile group cell 8 is outside 1 to 7"},
      {"reservoir beyond the reservoirs", kStructured,
       [](const GwProject& p) {
         set(p, "reservoir exchange", 1);
         // The project needs one reservoir for this case: link "7 1" is then valid, and the edited
         // "7 2" is the first value out of range.
         p.counts(2, 2, 1);
         p.option("gwflow.rescells");
         p.edit("gwflow.rescells", "7 1 0.0", "7 2 0.0");
       },
       "gwflow.rescells", "7 2 0.0", "reservoir 2 is outside 1 to 1"},
      {"floodplain of a channel beyond the channels", kStructured,
       [](const GwProject& p) {
         set(p, "floodplain exchange", 1);
         p.option("gwflow.floodplain");
         // The second value is the channel; 3 is one past the last of the two channels, which
         // tests the edge of the range.
         p.edit("gwflow.floodplain", "5 2 0.02", "5 3 0.02");
       },
       "gwflow.floodplain", "5 3 0.02", "channel 3 is outside 1 to 2"},
      {"negative canal width", kStructured,
       [](const GwProject& p) {
         set(p, "canal seepage", 1);
         p.option("gwflow.canals");
         // Width and depth share one check and one message, so the valid depth of 1.5 is printed
         // beside the negative width.
         p.edit("gwflow.canals", "2 0 3.0 1.5 0.4 1 365", "2 0 -3.0 1.5 0.4 1 365");
       },
       "gwflow.canals", "2 0 -3.0", "the width -3.000000 and depth 1.500000 of canal 2 must not be below 0"},
      {"negative canal bed conductivity", kStructured,
       [](const GwProject& p) {
         set(p, "canal seepage", 1);
         p.option("gwflow.canals");
         p.edit("gwflow.canals", "\n2 0.2\n", "\n2 -0.2\n");
       },
       "gwflow.canals", "2 -0.2", "the bed conductivity -0.200000 of canal zone 2 must not be below 0"},
      {"negative canal length in a cell", kStructured,
       [](const GwProject& p) {
         set(p, "canal seepage", 1);
         p.option("gwflow.canals");
         p.edit("gwflow.canals", "8 2  60.0", "8 2 -60.0");
       },
       "gwflow.canals", "8 2 -60.0", "the canal length -60.000000 in the cell must not be below 0"},
      {"negative floodplain conductivity", kStructured,
       [](const GwProject& p) {
         set(p, "floodplain exchange", 1);
         p.option("gwflow.floodplain");
         p.edit("gwflow.floodplain", "5 2 0.02", "5 2 -0.02");
       },
       "gwflow.floodplain", "5 2 -0.02", "the floodplain bed conductivity -0.020000 must not be below 0"},
      {"canal cell of an unknown canal", kStructured,
       [](const GwProject& p) {
         set(p, "canal seepage", 1);
         p.option("gwflow.canals");
         // In a canal cell line the grid position comes first and the canal id second. This case
         // spoils the id and the next one the position, to reach each range check separately.
         p.edit("gwflow.canals", "7 2  50.0", "7 3  50.0");
       },
       "gwflow.canals", "7 3  50.0", "canal id 3 is outside 1 to 2"},
      {"canal cell beyond the grid", kStructured,
       [](const GwProject& p) {
         set(p, "canal seepage", 1);
         p.option("gwflow.canals");
         // The first position past the 12 of the grid.
         p.edit("gwflow.canals", "7 2  50.0", "13 2  50.0");
       },
       "gwflow.canals", "13 2  50.0", "canal cell 13 is not a grid position (1 to 12)"},
      {"heat keyword neither single nor array", kStructured,
       [](const GwProject& p) {
         // No switch is set in this case or in those after it: they expect the file to be read
         // once it is present.
         p.option("gwflow.heat");
         p.edit("gwflow.heat", "single", "several");
       },
       "gwflow.heat", "several", "the keyword of the initial temperatures is \"several\", neither \"single\" nor \"array\""},
      {"cell group cell outside the grid", kStructured,
       [](const GwProject& p) {
         p.option("gwflow.wbgroups");
         // The pattern runs on into the "group 2" heading so that the edit hits the last cell of
         // the group before it and no other 7 in the file.
         p.edit("gwflow.wbgroups", "\n7\ngroup 2", "\n70 changed\ngroup 2");
       },
       "gwflow.wbgroups", "70 changed", "cell 70 is not a grid position (1 to 12)"},
      {"observed channel beyond the channels", kStructured,
       [](const GwProject& p) {
         p.option("gwflow.streamobs");
         // Including "split" ties the edit to the last channel of the list, as the numbers alone
         // could match elsewhere.
         p.edit("gwflow.streamobs", "\n2\n1\n2\nsplit", "\n2\n1\n9 changed\nsplit");
       },
       "gwflow.streamobs", "9 changed", "channel 9 is outside 1 to 2"},
      {"observed flows ending early", kStructured,
       [](const GwProject& p) {
         p.option("gwflow.streamobs");
         // With the row of month 12 removed, the row of month 11 is the last line left, and a file
         // that ends early is reported at its last line.
         p.edit("gwflow.streamobs", "12.0 24.0\n", "");
       },
       "gwflow.streamobs", "11.0 22.0", "the file ends before the observed flows of month 12"},
      {"pumping HRU beyond the HRUs", kStructured,
       [](const GwProject& p) {
         p.option("gwflow.hru_pump_observe");
         p.edit("gwflow.hru_pump_observe", "\n2\n1\n", "\n2\n7 changed\n");
       },
       "gwflow.hru_pump_observe", "7 changed", "HRU 7 is outside 1 to 2"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that no edit or switch of one case reaches the next.
    GwProject p(c.fixture);
    c.prepare(p);
    // EXPECT rather than ASSERT lets the remaining cases run after a failure.
    EXPECT_EQ(p.run_status(), 1) << c.what;
    // Put together after `prepare`, because `line_of` has to search the edited file.
    const std::string expected =
        std::string(c.file) + " line " + std::to_string(line_of(p, c.file, c.at_line)) + ": " + c.message;
    // Compares only as many characters as expected. A shorter or empty stop message is no error
    // for substr; it simply compares unequal.
    EXPECT_EQ(p.stop_message().substr(0, expected.size()), expected) << c.what << "\n" << p.stop_message();
  }
}

// The stop is reported twice, in the record file and in the stop message. The message names no
// line, and it is compared in full here, unlike in the table above.
TEST(GwflowErrors, ConnectionTypeOtherThanOneOrTwoStopsTheRun) {
  GwProject p;
  p.set_switch("connection type", 3);
  EXPECT_EQ(p.run_status(), 1);
  // The line breaks on both sides make the search match a whole line, including its leading
  // blanks.
  EXPECT_NE(p.get("gwflow_record").find("\n           neither gwflow.hrucell or gwflow.lsucell found; stop simulation\n"),
            std::string::npos);
  EXPECT_EQ(p.stop_message(), "gwflow.input: connection type 3 is neither 1 (gwflow.hrucell) nor 2 (gwflow.lsucell)");
}

TEST(GwflowErrors, MissingLinkFileStopsNamingIt) {
  GwProject p;
  // The path is relative, so the removal relies on the project's files being in the working
  // directory; it has to come after the project is built and before the run.
  std::filesystem::remove("gwflow.hrucell");
  EXPECT_EQ(p.run_status(), 1);
  EXPECT_EQ(p.stop_message(), "gwflow.hrucell: the file cannot be found or opened");
}

TEST(GwflowErrors, ChannelCellFileShorterThanTheGwflowObjectCountStops) {
  GwProject p;
  // The number of links to read comes from this shared count and not from the file. The file holds
  // 3 links, so a count of 4 makes the reader run past its end.
  object_counts_module::object_counts.gwflow = 4;
  // Calls the channel-cell reader directly instead of going through the whole run, so the count
  // set above is the one it meets.
  EXPECT_EQ(test_support::stop_status([] { gwflow_chancells_read(); }), 1);
  // Names the missing link, 4, but the last line the file does have, 6.
  EXPECT_EQ(p.stop_message(), "gwflow.chancells line 6: the file ends before channel-cell link 4 (cell, elevation, "
                              "channel, length, streambed zone)");
}
