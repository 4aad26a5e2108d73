// Applies the changes of "calibration.cal" to the objects that meet their conditions.
#pragma once

// Every change, once, to every object of its list: by layer for soil values, by action for
// release tables, plant values and weather series here, the rest through cal_parm_update.
void cal_parms_apply();
