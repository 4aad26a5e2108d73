// The land-use change log: created on every run whatever "print.prt" says, headed by the title
// line and one column line (no units line), and listed in "files_out.out".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "output/landscape_files_support.h"
#include "output/routing/routing_output_files.h"
#include "platform/stop.h"

namespace {

using lsout_test::OpenerFolder;

TEST(LuChangeFile, TitleAndColumnLineByteForByteAndListed) {
  OpenerFolder f;
  // No print switch, csv code or object count decides whether the log exists.
  basin_module::basin_print_codes.csv = "n";
  open_lu_change_output();
  const auto lines = f.lines("lu_change_out.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lsout_test::title());
  const std::string columns =
      "          hru       year         mon         day     operation   lu_before         lu_after";
  EXPECT_EQ(lines[1], columns);
  EXPECT_EQ(lines[1].size(), 91u);
  EXPECT_EQ(f.listed(), std::vector<std::string>{" DTBL                      lu_change_out.txt"});
}

TEST(LuChangeFile, AFileThatCannotBeCreatedStopsTheRunNamingIt) {
  OpenerFolder f;
  // A folder of that name cannot be opened as the log.
  std::filesystem::create_directory(f.folder().path() / "lu_change_out.txt");
  testing::internal::CaptureStdout();
  int status = 0;
  try {
    open_lu_change_output();
  } catch (const plat::StopRun& s) {
    status = s.status;
  }
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(status, 0);
  EXPECT_NE(console.find("lu_change_out.txt"), std::string::npos) << console;
}

}  // namespace
