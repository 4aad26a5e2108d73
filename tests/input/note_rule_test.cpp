// The one way to write a note: each is written once to "diagnostics.out", and the note's effect,
// stated by its writer, decides what the console counts at the end of the run.
#include <gtest/gtest.h>

#include <string>

#include "input/input_support.h"
#include "input/result_note.h"
#include "input/table_reader.h"
#include "platform/stop.h"

namespace {

class NoteRule : public input_test::ProjectDir {};

TEST_F(NoteRule, EffectDecidesTheCount) {
  struct Case {
    const char* what;
    void (*write)();
    int result_changes;
    int lines_passed_over;
    const char* text;
  };
  const Case cases[] = {
      {"a note that informs", [] { plat::note(plat::NoteEffect::informs, "seen"); }, 0, 0, " seen"},
      {"a note that changes results", [] { plat::note(plat::NoteEffect::changes_results, "moved"); }, 1, 0,
       " moved"},
      {"a line passed over", [] { plat::note(plat::NoteEffect::passes_line_over, "dropped"); }, 0, 1, " dropped"},
      {"the result-change helper", [] { dbio::note_result_change("default"); }, 1, 0, " default"},
      {"a reader warning that keeps a default", [] { dbio::report({"a.db", 4}, dbio::OnBad::warn, "bad; default kept"); },
       1, 0, " a.db line 4: bad; default kept"},
      {"a reader warning that passes a line over",
       [] { dbio::report({"a.db", 5}, dbio::OnBad::warn, "bad; line passed over"); }, 0, 1,
       " a.db line 5: bad; line passed over"},
      {"a free-format note", [] { dbio::diag(plat::NoteEffect::changes_results, "set1", " not found (x.cha)"); }, 1, 0,
       " set1 not found (x.cha)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::reset_note_tally();
    const std::string before = diagnostics();
    c.write();
    EXPECT_EQ(plat::note_tally().result_changes, c.result_changes);
    EXPECT_EQ(plat::note_tally().lines_passed_over, c.lines_passed_over);
    EXPECT_EQ(dbio::result_changes_noted(), c.result_changes);
    EXPECT_EQ(diagnostics().substr(before.size()), std::string(c.text) + "\n");
  }
}

// A note given again is written once but counted each time: every record it tells of changes.
TEST_F(NoteRule, RepeatedNoteIsWrittenOnceAndCountedEachTime) {
  plat::reset_note_tally();
  for (int i = 0; i < 3; ++i) plat::note(plat::NoteEffect::changes_results, "same note");
  plat::note(plat::NoteEffect::informs, "same note");
  EXPECT_EQ(plat::note_tally().result_changes, 3);
  EXPECT_EQ(diagnostic_lines(), 1) << diagnostics();
}

}  // namespace
