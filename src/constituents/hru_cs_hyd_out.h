// Outflow hydrographs of an HRU's object from the HRU's day.
#pragma once

// Builds the "tot", "rhg", "sur", "lat" and "til" outflows of object icmd from the day of HRU j.
void hru_cs_hyd_out(int j, int icmd);
