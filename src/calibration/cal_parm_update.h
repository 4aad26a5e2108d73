// The calibration parameter engine: one change of a named parameter applied to one object.
#pragma once

#include "calibration/calibration_module.h"

// Changes the value that the change's name stands for, of object n (layer or action ly), by the
// change type within the change's limits. A name the engine does not know changes nothing.
void cal_parm_update(int n, int ly, const calibration_module::PARAMETER_CHANGE& change);
