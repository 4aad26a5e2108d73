// Records that an input line names in a database of its own (an operation's fertilizer, a
// decision table's tillage, a constituent list's pesticide). Where the name is given but the
// database does not hold it, the line would run on the default record, or do nothing, without a
// word: the run stops naming the line, the name and the database instead.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "input/cio_files.h"
#include "input/record_check.h"
#include "input/result_note.h"
#include "input/table_reader.h"
#include "platform/fchar.h"
#include "platform/stop.h"

namespace dbio {

// A database named in "file.cio" (or under its standard name), its record count and a plain
// word for its records ("fertilizer", "tillage").
struct NamedDatabase {
  std::string_view file;
  int count;
  std::string_view what;
};

// True when `name` names a record: it is neither blank nor "null".
inline bool names_a_record(std::string_view name) {
  const std::string_view n = plat::rtrim(name);
  return !n.empty() && !is_null_name(n);
}

// How a database named for a record fails to give it, the one wording of every such message:
// "is missing" (no file of the name), "holds no <records>" (a file there whose `count` is 0) or
// "does not hold it" (`count` above 0).
inline std::string database_state(std::string_view file, int count, std::string_view records = "records") {
  if (count > 0) return "does not hold it";
  if (!input_present(plat::rtrim(file))) return "is missing";
  return "holds no " + std::string(records);
}

// Stops when `name` names a record and `index` (its position found in the database) is 0:
// "<file> line <n>: <user> names <what> \"<name>\", but the <what> database \"<file>\" is
// missing | holds no records | does not hold it".
inline void require_named_record(Place at, std::string_view user, const NamedDatabase& db, std::string_view name,
                                 int index) {
  // A database that "file.cio" switches off ("null") is left off on purpose: its records keep
  // their defaults, as every reader of a switched-off class has it.
  if (index > 0 || !names_a_record(name) || !names_a_record(db.file)) return;
  const std::string file(plat::rtrim(db.file));
  const std::string state = database_state(file, db.count);
  stop_at(at, std::string(user) + " names " + std::string(db.what) + " \"" + std::string(plat::rtrim(name)) +
                  "\", but the " + std::string(db.what) + " database \"" + file + "\" " + state +
                  (db.count > 0 ? std::string() : cio_missing_hint(file)));
}

// A keyword whose words are a fixed set of choices (an operation code, a soil group, a decision
// table's condition variable): a word that is none of them would switch the operation, rule or
// class it names off, or pick a default, without a word. The run stops instead:
// "<file> line <n>: <user> gives <field> \"<word>\", which is none of \"a\", \"b\" and \"c\"",
// followed by "; " and `why` when given. A word that differs from a choice only in letter case
// is told so. "null", or the file's own word for none, names nothing only where it is among the
// choices. Words are compared as read, trailing blanks ignored.
using Choices = std::span<const std::string_view>;
bool is_choice(std::string_view word, Choices choices);
void require_choice(Place at, std::string_view user, std::string_view field, std::string_view word, Choices choices,
                    std::string_view why = {});
inline void require_choice(Place at, std::string_view user, std::string_view field, std::string_view word,
                           std::initializer_list<std::string_view> choices, std::string_view why = {}) {
  require_choice(at, user, field, word, Choices(choices.begin(), choices.size()), why);
}
// "\"a\", \"b\" and \"c\"": the choices as the messages list them.
std::string list_of_choices(Choices choices);

// Equality of two words with letter case and trailing blanks ignored ("Y" and "y", "HARG" and
// "harg").
bool same_word_any_case(std::string_view a, std::string_view b);

// A word given in another letter case than the one of `choices` it names is stored as that
// choice, so that every later test of it compares it with the choice as written: y/n flags and
// the named words of switches are read in any letter case, as "null" is. True when `word` names
// one of `choices`.
bool take_choice_any_case(plat::CharRef word, Choices choices);

// The one rule of the one-letter y/n flags: a flag is read by its first letter in any letter
// case ("yes", "Y" and "y" are "y"; "no", "N" and "n" are "n"). Returns "y" or "n", or an
// empty view for a word whose first letter is neither (a blank word too).
std::string_view yes_no_letter(std::string_view word);

// A y/n flag whose field knows only "y" and "n": a word whose first letter is neither stops as
// require_choice says. Returns "y" or "n".
std::string_view require_yes_no(Place at, std::string_view user, std::string_view field, std::string_view word,
                                std::string_view why = {});
// The same for a flag read into its field, which is left holding "y" or "n".
void read_yes_no(Place at, std::string_view user, std::string_view field, plat::CharRef word,
                 std::string_view why = {});

// A y/n flag whose field gives any other value a meaning of its own (`other_form`, the same as
// the flag `other_as`, "y" or "n"): a word whose first letter is neither takes it, with a note
// counted on the console: "<file> line <n>: <user> gives <field> \"<word>\", which is neither
// \"y\" nor \"n\", so it selects <other_form>". Returns "y", "n" or `other_as`.
std::string_view yes_no_or_other(Place at, std::string_view user, std::string_view field, std::string_view word,
                                 std::string_view other_as, std::string_view other_form);

// A two-way switch whose word `named` (in any letter case) selects `named_form` and any other
// word the other form, `other_form`: any other word, except the plain words for the other form in
// `quiet` (any letter case), is noted in "diagnostics.out" and counted on the console as a note
// that changes the results: "<file> line <n>: <user> gives <field> \"<word>\", which is not
// \"<named>\", so it selects <other_form> (write \"<named>\" for <named_form>)". True
// when the named form is selected. The word is checked whole, before a short field would cut it.
bool two_way_switch(Place at, std::string_view user, std::string_view field, std::string_view word,
                    std::string_view named, std::string_view named_form, std::string_view other_form,
                    Choices quiet = {});
// The same for a word read into its field: the named word is stored as written in `named`.
bool read_two_way_switch(Place at, std::string_view user, std::string_view field, plat::CharRef word,
                         std::string_view named, std::string_view named_form, std::string_view other_form,
                         Choices quiet = {});

// The same where only a database that holds records is searched: a database missing or empty
// as a whole is the set-up's database check's, which stops where "file.cio" names it (the
// standard names of a project without "file.cio" keep the defaults).
inline void require_record_of_held_database(Place at, std::string_view user, const NamedDatabase& db,
                                            std::string_view name, int index) {
  if (db.count > 0) require_named_record(at, user, db, name, index);
}

// The same for a database of a "file.cio" slot: required where it holds records, and where
// "file.cio" names it (a file there that holds none stops too, "holds no records"); under the
// standard names of a project without "file.cio" a database missing as a whole keeps the
// defaults.
inline void require_record_of_cio_database(Place at, std::string_view user,
                                           const input_file_module::FILE_NAME& slot, int count,
                                           std::string_view what, std::string_view name, int index) {
  if (count > 0 || cio_line_naming(slot) > 0) require_named_record(at, user, {slot.view(), count, what}, name, index);
}

// A file of one record (basin codes, basin parameters, print control) that exists but holds no
// line after its title and header stops, naming the file and the line where the record belongs:
// every value it should give would otherwise take its default without a word. The file is left
// rewound.
inline void require_record_after_header(InputFile& f, std::string_view record) {
  f.rewind();
  const bool held = f.skip_title_header_lines() && f.count_lines() > 0;
  f.rewind();
  if (!held) {
    stop_at({f.path(), 3}, file_ends_before("its " + std::string(record)) +
                               "; a file that is there must hold it (every value would take its default)");
  }
}

// A control file of the run (print control, basin parameters) whose absence would leave every
// value at its default. Where "file.cio" names it (`cio_line` above 0: the line that names it)
// and it is missing, the run stops as for an empty one; "null" is the way to ask for the
// defaults. Without "file.cio" the standard name is only a default: its absence is noted in
// "diagnostics.out" and the defaults apply (`counted`: the note is counted on the console as
// one that changes the results). True when the file is there. A named file that is missing
// never reads as an empty one.
inline bool require_named_control_file(std::string_view name, long cio_line, std::string_view role,
                                       bool counted = false) {
  if (is_null_name(name)) return false;
  const std::string file(plat::rtrim(name));
  if (input_present(file)) return true;
  if (cio_line > 0) {
    plat::stop("file.cio line " + std::to_string(cio_line) + ": the " + std::string(role) + " file \"" + file +
               "\" is missing; a file that file.cio names must be there (name it \"null\" to run on the defaults)");
  }
  const std::string note = file + " not found: the defaults of the " + std::string(role) + " are used";
  plat::note(counted ? plat::NoteEffect::changes_results : plat::NoteEffect::informs, note);
  return false;
}

}  // namespace dbio
