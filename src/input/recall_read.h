// Reader of the recall list "recall.rec" and the series files it names.
#pragma once

#include <string>

void recall_rec_read();

// The run's days, for the notes on series that cover part of them: "day 1 of 2015 to the end of
// 2020" (or "to day <n> of <year>").
std::string recall_run_span();
