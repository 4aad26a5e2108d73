// Test support for the linkage set-up: a temporary copy of a project folder, entered, with every
// module at its starting state, the run log open (so that a stop's message can be read back) and
// the object counts of its "object.cnt" read, which opens the linkage log.
#pragma once

#include <string>

#include "control/module_reset.h"
#include "control/object_cnt.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace qlnk_setup_fixture {

class LinkProject : public test_support::TestFolder {
 public:
  // `copy_of` is a folder of the repository; `edit` may change its files before object.cnt is read.
  template <class Edit>
  LinkProject(const std::string& copy_of, Edit&& edit) : TestFolder(copy_of, true) {
    reset_all_modules();
    edit(*this);
    plat::open_unit(plat::LOG_UNIT, "simulation.out", plat::output_options());
    object_cnt_read();
  }
  explicit LinkProject(const std::string& copy_of = "examples/coupled")
      : LinkProject(copy_of, [](LinkProject&) {}) {}
  ~LinkProject() { reset_all_modules(); }

  // The message of the stop that ended the last call: the last line of "simulation.out".
  std::string stop_message() const {
    std::string text = get("simulation.out");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const auto last = text.rfind('\n');
    std::string line = last == std::string::npos ? text : text.substr(last + 1);
    if (!line.empty() && line.front() == ' ') line.erase(0, 1);
    return line;
  }
};

}  // namespace qlnk_setup_fixture
