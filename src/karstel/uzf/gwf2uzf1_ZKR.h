// Unsaturated-zone flow package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2UZF1AR(int IN, int IBCF, int ILPF, int IHUF, int IUZKR, int IGRID);
void GWF2UZF1RP(int IN, int KPER, int ISFR, int IGRID);
void GWF2UZF1FM(int KPER, int KSTP, int KITER, int IUNITSFR, int IUNITLAK, int IUNITZKR, int IUNITSWR, int IGRID);
void GWF2UZF1BD(int KSTP, int KPER, int ILAK, int ISFR, int IGRID);
void GWF2UZF1DA(int IGRID);
