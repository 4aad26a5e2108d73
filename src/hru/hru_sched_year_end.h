// Year-end step of an HRU's management schedule.
#pragma once

void hru_sched_year_end(int j);
