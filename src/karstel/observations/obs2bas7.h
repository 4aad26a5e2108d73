// Head and flow observations: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void OBS2BAS7AR(int IUHOB, int IGRID);
void OBS2BAS7SE(int IUHOB, int IGRID);
void OBS2BAS7OUTPUT(int IUHOB, int IGRID);
void OBS2BAS7DEALLOC(int IUHOB, int IGRID);
void OBS2DRN7RP(int IN, int IUDRN, int IGRID);
void OBS2RIV7AR(int IN, int IURIV, int IGRID);
void OBS2GHB7AR(int IN, int IUGHB, int IGRID);
void OBS2CHD7AR(int IN, int IGRID);
void OBS2DRN7SE(int IGRID);
void OBS2RIV7SE(int IGRID);
void OBS2GHB7SE(int IGRID);
void OBS2STR7SE(int IGRID);
void OBS2CHD7SE(int KPER, int IGRID);
void OBS2DRN7OUTPUT(int IGRID);
void OBS2RIV7OUTPUT(int IGRID);
void OBS2GHB7OUTPUT(int IGRID);
void OBS2STR7OUTPUT(int IGRID);
void OBS2CHD7OUTPUT(int IGRID);
void OBS2DRN7DEALLOC(int IGRID);
void OBS2RIV7DEALLOC(int IGRID);
void OBS2GHB7DEALLOC(int IGRID);
void OBS2STR7DEALLOC(int IGRID);
void OBS2CHD7DEALLOC(int IGRID);
