// Channel relations of the streamflow-routing package as the reach solution uses them.
#pragma once

// Depth above the lowest point of segment ISEG's eight-point section that carries FLOW, by the
// secant search of SGWF2SFR7SECANT (same steps, same messages). The wetted perimeter and top width
// at that depth are evaluated only when WETPER and WIDTH are given. Returns true when the search
// wrote its failure message to the listing.
bool sfr_section_depth(double flow, double slope, int iseg, int ireach, float rough_ch, float rough_bank, int& ITSTR,
                       int iprint, double& depth, double* wetper, double* width);
