// Road salt: its yearly loads spread over the cold wet days, and the day's load on an HRU.
#pragma once

// Spreads the yearly road-salt loads of station s over the days of each series year whose mean
// temperature is below freezing and that have precipitation, in proportion to that precipitation.
void salt_road_distribute(int s);
// The day's road salt of HRU j: into its balance (road) and its first soil layer, kg/ha.
void hru_salt_road_apply(int j);
// Days of calendar year y (Gregorian rule).
int salt_road_year_days(int y);
