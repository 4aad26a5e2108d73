// The land objects' areas against the landscape area of "object.cnt".
#pragma once

// After the connection files are read: the HRUs and "hru_lte" objects carry water by their own
// areas, while the shares of the landscape (the basin shares of the landscape-unit elements, the
// areas that shares give) are taken of the landscape area of "object.cnt". Where the two differ
// by more than the printed digits of the areas explain, the console and "diagnostics.out" say
// so with both areas; the run goes on with each as given.
void check_land_area();
