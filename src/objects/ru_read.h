// Readers of the routing-unit files.
#pragma once

// "rout_unit.rtu": the unit table and every per-unit array, for the routing-unit count of
// "object.cnt"; the salt and constituent records wait for the decision of what the run needs.
void read_rout_unit_rtu();
// The units' salt and other-constituent records and balances, zero, for each family the run's
// needs ask for (its unit table or the units' balance check) and the project holds; a family made
// earlier is kept.
void ru_constituent_records_allocate();
// "rout_unit.ele" and "rout_unit.def": the elements, the element lists of the units and the
// membership of the element objects.
void rout_unit_read();
