/*
 * Looks up the head-change closure in the solvers' shared data, with unit numbers as switches.
 */
#include "karstel/solvers/classic_solvers.h"

#include "karstel/solvers/de47.h"
#include "karstel/solvers/pcg7.h"
#include "karstel/solvers/sip7.h"

double classic_solver_head_closure(int IUSIP, int IUDE4, int IUPCG) {
  double closure = 0.0;
  if (IUSIP > 0) closure = sip_solver_data::HEAD_CLOSURE;
  // DE47AR reads D4HCLOSE from the input, so call this only after it.
  if (IUDE4 > 0) closure = de4_solver_data::D4HCLOSE;
  // Tested last: with IUDE4 and IUPCG both above 0, PCG's value wins.
  if (IUPCG > 0) closure = pcg_solver_data::HEAD_CLOSURE;
  return closure;
}
