// What other KARSTEL packages take from the classic solvers (SIP, DE4, PCG).
#pragma once

// The head-change closure of the classic solver in use, widened to double, as the multi-node
// well packages keep it: 0, replaced in turn by SIP's, DE4's and PCG's closure when the unit of
// that solver's file (IUSIP, IUDE4, IUPCG) is above 0. The well packages replace it by the Newton
// solver's head tolerance when that solver is listed.
double classic_solver_head_closure(int IUSIP, int IUDE4, int IUPCG);
