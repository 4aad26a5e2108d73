/*
 * Echoes run progress to the console and the open log, and builds the date line for callers to
 * write.
 */
#include "platform/run_log.h"

#include "platform/format.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace plat {

void log_line(std::string_view line) {
  write_line(CONSOLE, line);
  if (unit_is_open(LOG_UNIT)) write_line(LOG_UNIT, line);
}

std::string date_of_sim_line(const DateTime& now) {
  // Month comes first, and i2 pads with blanks, not zeros: 5 March gives " 3/ 5/".
  return sfmt("(a,2x,i2,'/',i2,'/',i4,' Time',2x,i2,':',i2,':',i2)", "  Date of Sim", now.month, now.day, now.year,
              now.hour, now.minute, now.second);
}

}  // namespace plat
