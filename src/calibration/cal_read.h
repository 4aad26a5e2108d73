// Calibration and soft-data inputs.
#pragma once

void cal_read_dispatch();
// The hard-calibration switch: a ninth one-character value after the eight soft-calibration
// switches on the switch line of "codes.sft"; "y" asks for one more run from the saved initial
// state after the soft calibration, with the changes of "calibration.cal" read again. Any other
// value, or no ninth value, leaves the switch "n".
void cal_hard_switch_read();
