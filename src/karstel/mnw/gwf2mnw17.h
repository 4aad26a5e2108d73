// Multi-node well package, version 1: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

#include <string_view>

void GWF2MNW17AR(int IN, int IUSIP, int IUDE4, int IUZKR, int IUNUSED1, int IUPCG, int IUNUSED2, int IUGMG, std::string_view FNAME, int IGRID);
void GWF2MNW17RP(int IN, int IBCF, int ILPF, int IHUF, int IUPW, int KPER, int IGRID);
void GWF2MNW17AD(int IBCF, int ILPF, int IHUF, int IUPW, int IGRID);
void GWF2MNW17FORM(int KITER, int IBCF, int ILPF, int IHUF, int IUPW, int IGRID);
void GWF2MNW17BUDGET(int NSTP, int KSTP, int KPER, int IGRID);
void GWF2MNW17CLOSE(int IGRID);
void GWF2MNW17FREE(int IGRID);
