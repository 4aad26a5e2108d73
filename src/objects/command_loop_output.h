// The end of the daily pass: the day's output writers of every object family and the reset of
// the objects' exchange values.
#pragma once

void command_loop_end_of_day();
