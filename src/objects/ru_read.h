// Readers of the routing-unit files.
#pragma once

// "rout_unit.rtu": the unit table and every per-unit array, for the routing-unit count of
// "object.cnt".
void read_rout_unit_rtu();
// "rout_unit.ele" and "rout_unit.def": the elements, the element lists of the units and the
// membership of the element objects.
void rout_unit_read();
