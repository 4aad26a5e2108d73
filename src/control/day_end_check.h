// The check at the end of each simulated day that the state the next day starts from is made of
// numbers: a value that is not a finite number (NaN, an infinity) would run through every
// balance and table that follows.
#pragma once

#include <string>

// Looks at a few values of every object (every field and constituent mass of its total outflow,
// an HRU's soil water, an aquifer's stored water, every field of a channel's and reservoir's stored
// water, the constituent masses and concentrations of a channel's reach water), at the gwflow
// heads and at the KARSTEL heads and lake stages. The first value that is not finite stops the
// run, naming the day, the object and the quantity; the day's outputs are written and flushed, and
// no "success.fin" follows.
void day_end_check();

// Stops the run when a table received a real written as NaN or an infinity (a value derived from
// a finite state, such as a concentration or a period sum, can still overflow), naming the file,
// its line and `when` it was found ("at the end of day ..."). Also called by day_end_check.
void nonfinite_output_check(const std::string& when);

// The first value of the state that is not finite, as "<quantity> of <object> is <value>";
// empty when every value looked at is finite.
std::string day_end_fault();
