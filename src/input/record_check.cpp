#include "input/record_check.h"

#include <string>

#include "platform/fchar.h"

namespace dbio {

void check_record_not_short(const plat::ListReader& r, std::string_view file, const char* const* names, int count,
                            std::string_view what) {
  if (r.iostat() > 0 || r.value_records() == 0) return;
  const int given = r.items_on_first_record();
  if (r.value_records() == 1 && (r.iostat() == 0 || given >= count)) return;
  const int missing = given < count ? given : count - 1;
  stop_at({file, r.first_value_line()},
          std::string(what) + " holds " + std::to_string(given) + " of its " + std::to_string(count) + " values; " +
              names[missing] + " (value " + std::to_string(missing + 1) + ") is missing" +
              (r.value_records() > 1 ? " and would be taken from the next line" : ""));
}

void check_no_values_left(const plat::ListReader& r, Place at, int count, std::string_view what) {
  if (!r.values_follow()) return;
  stop_at(at, std::string(what) + " holds more than its " + std::to_string(count) +
                  " values; a decimal comma reads as two values (write 0.05, not 0,05)");
}

}  // namespace dbio
