/*
 * Ends the run on bad input: sfr_check_read closes a reader and returns if its status is 0,
 * otherwise it words the problem and hands it to sfr_stop.
 */
#include "karstel/sfr/sfr_input.h"

#include "karstel/framework/utl7.h"
#include "platform/listio.h"
#include "platform/units.h"

void sfr_stop(int IN, int IOUT, std::initializer_list<std::string> lines, std::string_view problem) {
  // The listing lines are dropped when the unit is not open; the stop happens either way.
  if (IOUT > 0 && plat::unit_is_open(IOUT))
    for (const std::string& l : lines) plat::write_line(IOUT, l);
  stop_input_value(IN, problem);
}

void sfr_check_read(plat::ListReader& RD, int IN, int IOUT, std::string_view what) {
  const int ios = RD.end();
  if (ios == 0) return;
  std::string problem = "ERROR READING SFR ";
  problem += what;
  // A negative status is the end of the file; a positive one adds the reader's own message.
  problem += ios < 0 ? std::string(" (END OF FILE)") : " (" + RD.message() + ")";
  sfr_stop(IN, IOUT, {}, problem);
}
