// Records that an object's connection line names by number in a database of its own ("hru.con"'s
// HRU data record, "aquifer.con"'s aquifer record, a channel's "channel-lte.cha" record). A
// record that the database does not give would run the object on the database's blank default
// record as if it were read; the run stops naming the object's line, the record and the file.
#pragma once

#include <string>
#include <string_view>

#include "control/input_file_module.h"
#include "input/cio_files.h"
#include "input/table_reader.h"
#include "platform/fchar.h"
#include "platform/stop.h"

namespace dbio {

// A by-number database: the slot of "file.cio" that names it, a plain word for its records
// ("HRU data", "aquifer"), its record count and its largest record number.
struct NumberedDatabase {
  const input_file_module::FILE_NAME& slot;
  std::string_view what;
  int count;
  int largest;
};

// Stops when `user` (an object, "<connection file> line <n> (HRU 3)") names record `record` (1 or
// above; record 0 holds the defaults) of `db` and `given` is false, or names a record below 0: the database holds records but
// no line gives this one, or "file.cio" names the database "null". A file that "file.cio" names
// and that is missing or empty is the set-up's database check's; under the standard names of a
// project without "file.cio" a database missing as a whole keeps the defaults.
inline void require_object_record(std::string_view user, const NumberedDatabase& db, int record, bool given) {
  const std::string file(plat::rtrim(db.slot.view()));
  const std::string head = std::string(user) + " names " + std::string(db.what) + " record " + std::to_string(record);
  if (record < 0) plat::stop(head + ", below 0: write a record number of " + file + " there");
  if (given || record < 1) return;
  if (db.count > 0) {
    plat::stop(head + ", which no line of " + file + " gives (its records run to " + std::to_string(db.largest) + ")");
  }
  if (is_null_name(file)) {
    const long line = cio_class_line_of(db.slot);
    if (line <= 0) return;
    plat::stop(head + ", but file.cio line " + std::to_string(line) + " names no " + std::string(db.what) +
               " file (\"null\"): name the file that holds the record");
  }
}

}  // namespace dbio
