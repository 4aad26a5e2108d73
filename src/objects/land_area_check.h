// The land objects' areas against the landscape area of "object.cnt".
#pragma once

// After the connection files are read: the HRUs and "hru_lte" objects carry water by their own
// areas, while the shares of the landscape (the basin shares of the landscape-unit elements, the
// areas that shares give) are taken of the landscape area of "object.cnt". Where the two differ
// by more than the printed digits of the areas explain, the console and "diagnostics.out" say
// so with both areas; the run goes on with each as given.
void check_land_area();

// After the objects are connected: an aquifer whose land sources (HRUs, "hru_lte" objects,
// routing units) hold more land than the aquifer's own area of "aquifer.con", or a channel whose
// sources (those land objects by their areas, the channels upstream by their drainage areas)
// hold more than its drainage area of "chandeg.con", is named on the console and in
// "diagnostics.out" with both areas; the run goes on with the areas as given.
void check_received_land();
