// Test support of the Newton solver: a small grid in the KARSTEL grid block with a listing file,
// the solver set up from a package file, the flow package's saturation update as the solver
// expects it, and a dense direct solve to compare the sparse solvers with.
#pragma once

#include <string>
#include <vector>

namespace zkr_test {

inline constexpr int kListUnit = 7;
inline constexpr int kZkrUnit = 20;

// A grid of nc x nr x nl variable-head cells with flat layers: layer k spans
// top - (k-1) * thick .. top - k * thick; heads at h0, conductances c, no package terms.
// `convertible` gives every layer LAYTYP 1 (else 0). Opens the listing file "zkr.lst".
void make_grid(int nc, int nr, int nl, double top, double thick, double h0, float c, bool convertible);
// Writes the package file "zkr.txt" and runs the solver's set-up on it (grid 1); returns MXITER.
int setup_solver(const std::string& text);
// The flow package's update between outer iterations: cleared rows and the smoothed saturated
// fraction of every numbered cell from the current heads.
void saturation_update();
// The smoothed saturated fraction of a head in a cell (smoothing width w).
double smoothed_fraction(double h, double top, double bot, double w);
// Dense solution of the n x n system a x = b (row-major a).
std::vector<double> dense_solve(std::vector<double> a, std::vector<double> b, int n);
// The listing so far (the unit is flushed first).
std::string listing();

}  // namespace zkr_test
