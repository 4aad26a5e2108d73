/*
 * Runs the weather input readers in a fixed order, PET first and the generator file last, with a
 * progress line ahead of each. The closing line announces the weather-station file, which is not
 * read here. That step looks names up in the lists and takes its starting air temperature from
 * generator record 1, so it must come after this one.
 */
#include "climate/climate_read.h"

#include <string_view>

#include "climate/cli_series.h"
#include "climate/weather_wgn.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/run_log.h"
#include "platform/sysutil.h"
#include "platform/units.h"

namespace {

// One progress line, to the screen and then the run log: the step that follows and the time
// of the last clock reading.
void progress_line(std::string_view message, const plat::DateTime& t) {
  // The relative humidity message fills all 35 characters; a longer one needs a wider type.
  const plat::Chr<35> text(message);
  plat::log_line(plat::sfmt("(1x,a,5x,'Time',2x,i2,':',i2,':',i2)", text, t.hour, t.minute, t.second));
}

}  // namespace

void climate_read_all() {
  plat::DateTime t = plat::wall_clock();
  plat::log_line("");
  plat::log_line(plat::date_of_sim_line(t));
  progress_line("reading from pet file", t);

  // This reading serves two progress lines, precipitation and temperature.
  t = plat::wall_clock();
  pet_cli_read();
  progress_line("reading from precipitation file", t);
  pcp_cli_read();
  progress_line("reading from temperature file", t);

  t = plat::wall_clock();
  tmp_cli_read();
  progress_line("reading from solar radiation file", t);

  t = plat::wall_clock();
  slr_cli_read();
  progress_line("reading from relative humidity file", t);

  t = plat::wall_clock();
  hmd_cli_read();
  progress_line("reading from wind file", t);

  t = plat::wall_clock();
  wnd_cli_read();
  progress_line("reading from wgn file", t);

  t = plat::wall_clock();
  weather_wgn_cli_read();
  progress_line("reading from wx station file", t);
}
