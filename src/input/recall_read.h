// Reader of the recall list "recall.rec" and the series files it names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

void recall_rec_read();

// The run's days, for the notes on series that cover part of them: "day 1 of 2015 to the end of
// 2020" (or "to day <n> of <year>").
std::string recall_run_span();

// The date columns of one data line of a series file and the line's number.
struct SeriesDate {
  long line = 0;
  int jday = 0, mon = 0, yr = 0;
};

// Whether a series whose first and last lines give the periods `first` and `last` covers the
// run's first and last days, compared at the series' own step (`time_code` as below: day of
// year, month or year). The days of a series are the days of its periods.
bool series_covers_run(int time_code, const SeriesDate& first, const SeriesDate& last);

// A series holds one line per period (per day, month or year by `time_code`: 0 sub-daily with
// `steps` lines a day, 1 daily, 2 monthly, 3 yearly) in time order, and each line is stored at its
// own date: a period missing, given twice or out of order would shift or lose values, so it stops
// naming the file and the line. A leap year whose lines end at day 365 moves on to the next year
// and leaves day 366 empty: noted and counted, naming `whose` series it is. With `gaps_stay_zero`
// a missing period stays at 0 instead of stopping, with one counted note for the file.
void check_series_order(const std::string& file, std::string_view whose, int time_code,
                        const std::vector<SeriesDate>& dates, int steps, bool gaps_stay_zero);
