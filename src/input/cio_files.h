// The files that "file.cio" names, class line by class line, each with a plain word for its role,
// and the one rule for their presence: a file that "file.cio" names must be in the project folder;
// "null" names none. Without "file.cio" the standard names are only defaults, and a file missing
// under its standard name is read as absent, as each reader says.
#pragma once

#include <string_view>
#include <vector>

#include "control/input_file_module.h"
#include "platform/fchar.h"

namespace dbio {

// Whether a file that "file.cio" names must be in the folder: the files the run reads must; the
// connection files of the gwflow cells and the KARSTEL objects are made by the run (from
// "gwflow.chancells" and by the linkage); the slots of inputs this system does not read (the
// herds, the water-rights files, heavy metals and salts of their own databases) take any name;
// "time.sim", "object.cnt" and "codes.bsn" are read under their standard names before
// "file.cio", so the names given for them choose nothing.
enum class CioNeed { read, made_by_the_run, not_read, standard_name };

// One file slot of "file.cio" and the role of its file ("print control file", "soil database").
// `unread_because`, where given, tells whether the run's options leave the file unread (the
// measured PET series while codes.bsn computes PET, the connection file of an object type that
// object.cnt counts 0): it then returns the reason ("codes.bsn's pet_method 0 computes PET"),
// else an empty text.
struct CioSlot {
  plat::CharRef name;
  std::string_view role;
  CioNeed need = CioNeed::read;
  std::string (*unread_because)() = nullptr;
};

// The file slots of each line after the title, in file order; the five folder lines last.
std::vector<std::vector<CioSlot>> cio_slots(input_file_module::INPUT_FILE_NAMES& names);
// Number of the folder lines at the end of the lines of `cio_slots`.
inline constexpr std::size_t cio_folder_lines = 5;

// The line of "file.cio" that names the file of `slot` (a slot of `input_file_names`); 0 when
// "file.cio" does not give that slot (no "file.cio", or a file that ends before its line) or the
// slot holds "null".
long cio_line_naming(const input_file_module::FILE_NAME& slot);

// The line of "file.cio" that gives the class of `slot`, whatever it holds ("null" too); 0 when
// "file.cio" does not give it.
long cio_class_line_of(const input_file_module::FILE_NAME& slot);

// The role word of the slot ("curve number table database").
std::string_view cio_role_of(const input_file_module::FILE_NAME& slot);

// For a message about a named database that is missing: "; file.cio line <n> names it as the
// <role>: put the file in the project folder or write the name of the one there" when a line of
// "file.cio" names `file`; empty otherwise (the standard names).
std::string cio_missing_hint(std::string_view file);

// The one presence rule of the files that "file.cio" names: every file the run reads that the
// folder lacks stops the run, naming the line, the role and the name (a reader would otherwise
// read it as absent, and its records, links or switches would be dropped without a word). A file
// that the run's options leave unread is noted in "diagnostics.out" when it is missing, and a
// name given for "time.sim", "object.cnt" or "codes.bsn" other than the file read is noted.
void require_cio_files_present();

}  // namespace dbio
