// GMG solver slot: this system has no GMG solver; its set-up refuses the run.
#pragma once

void GMG7AR(int IN, int& MXITER, int IGRID);
void GMG7SETPTR(int IGRID);
void GMG7SOLVE();
void GMG7DEALLOC(int IGRID);
