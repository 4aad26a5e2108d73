// The daily command loop over every spatial object.
#pragma once

// One day: every object in command order sums its inflows and runs its process; then the
// day's output writers run and the exchange values are reset.
void object_command_loop();

// The daily routines of the two groundwater models, each run once a day at the first of its
// objects that the pass reaches (replaceable, so that tests can count the runs).
struct GROUNDWATER_DAY_ROUTINES {
  void (*gwflow)();
  void (*karstel)();
};
extern GROUNDWATER_DAY_ROUTINES groundwater_day;
