// Landscape calibration regions ("ls_reg.def", "ls_reg.ele") and the land uses to calibrate.
#pragma once

void ls_reg_read();
