/*
 * Gives management tests a temporary project folder with freshly reset modules, and lets them
 * build and evaluate decision tables from short condition lists. A table is filled and resolved
 * once by make_table, after which evaluate can run it for an object and read back one flag per
 * alternative.
 */
#include "management_support.h"

#include "control/module_reset.h"
#include "management/decision_tables.h"
#include "management/dtbl_compare.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace mgt_test {

void ProjectDir::SetUp() {
  // Has to exist before the unit is opened, because the relative file name lands in the current
  // folder.
  folder_.emplace(std::string(), true);
  reset_all_modules();
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  // This heading is the line that diagnostics() cuts off, so an empty result there means no
  // message was written.
  plat::wlist(plat::DIAGNOSTICS_UNIT, "DIAGNOSTICS.OUT FILE");
}

void ProjectDir::TearDown() {
  folder_.reset();
  reset_all_modules();
}

void ProjectDir::put(const std::string& name, const std::string& text) const { folder_->put(name, text); }

void ProjectDir::copy_fixture(const std::string& sub, const std::string& name) const {
  std::filesystem::copy_file(std::filesystem::path(PLOV_SOURCE_DIR) / "tests" / "fixtures" / sub / name,
                             folder_->path() / name, std::filesystem::copy_options::overwrite_existing);
}

std::string ProjectDir::diagnostics() const {
  const std::string all = folder_->get("diagnostics.out");
  const auto nl = all.find('\n');
  return nl == std::string::npos ? std::string() : all.substr(nl + 1);
}

decision_table_module::DECISION_TABLE make_table(const std::vector<Cond>& conds) {
  decision_table_module::DECISION_TABLE t;
  t.name = "test";
  t.num_conds = static_cast<int>(conds.size());
  // The first condition sets the count for the whole table, and the copy loop below indexes every
  // other condition's entries up to it.
  t.num_alts = conds.empty() ? 0 : static_cast<int>(conds[0].entries.size());
  t.conds.allocate(1, t.num_conds);
  t.alt_entries.allocate(1, t.num_conds, 1, t.num_alts);
  t.alt_hit.allocate(1, t.num_alts);
  t.cond_action.allocate(1, t.num_conds, 0);
  for (int ic = 1; ic <= t.num_conds; ++ic) {
    const Cond& c = conds[static_cast<std::size_t>(ic - 1)];
    auto& k = t.conds(ic);
    k.var = c.var;
    k.ob_type = c.ob_type;
    k.ob_num = c.ob_num;
    k.limit_var = c.limit_var;
    k.limit_op = c.limit_op;
    k.limit_const = c.limit_const;
    for (int a = 1; a <= t.num_alts; ++a) t.alt_entries(ic, a) = c.entries[static_cast<std::size_t>(a - 1)];
  }
  dtbl_resolve(t, "test.dtl");
  return t;
}

std::string evaluate(decision_table_module::DECISION_TABLE& t, int ob, int pos) {
  dtbl_conditions(t, ob, pos);
  std::string s;
  // Keeps the first character of each flag, so two alternatives with only the first met give "yn".
  for (int k = 1; k <= t.num_alts; ++k) s += t.alt_hit(k).c[0];
  return s;
}

}  // namespace mgt_test
