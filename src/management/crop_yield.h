// Basin crop yields of the year and of the run.
#pragma once

void crop_yield_basin_year_end();
