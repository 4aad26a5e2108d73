// Inputs are read only from regular files: a named pipe (whose open would wait for a writer), a
// device (an endless stream) or a folder under an input's name stops the run at once, naming the
// path and what it is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/units.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

TEST(InputKinds, OnlyRegularFilesAreOpenedForReading) {
  test_support::TestFolder dir;
  const std::string pipe = dir.file("soils.sol");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const std::string folder = dir.file("hru.con");
  std::filesystem::create_directory(folder);
  struct Case {
    std::string path;
    const char* kind;
  };
  const Case cases[] = {{pipe, "a named pipe"}, {folder, "a folder"}, {"/dev/zero", "a character device"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(plat::file_exists(c.path));
    const auto out = test_support::run_capturing_stop([&] { plat::open_unit(107, c.path, plat::input_options()); });
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find("\"" + c.path + "\" is " + c.kind + ", not a regular file; inputs are read from "
                               "regular files only"),
              std::string::npos)
        << out.console;
    EXPECT_FALSE(plat::unit_is_open(107));
  }
  // A regular file opens as before.
  test_support::write_file(dir.file("plain.txt"), "a line\n");
  EXPECT_EQ(plat::open_unit(107, dir.file("plain.txt"), plat::input_options()), 0);
  plat::close_unit(107);
}

}  // namespace
