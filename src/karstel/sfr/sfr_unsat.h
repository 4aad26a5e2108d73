#pragma once
// Unsaturated flow beneath stream reaches: the kinematic-wave column of one width cell.

// The Brooks-Corey soil of a reach's unsaturated zone: residual and saturated water contents,
// exponent and saturated vertical conductivity (length/time).
struct SfrUzSoil {
  double thtr = 0.0, thts = 0.0, eps = 0.0;
  float kv = 0.0f;
};

// One width cell's waves, numbered 1 (deepest, at the water table) to n (newest, at the
// streambed). Each pointer addresses the cell's first slot; the cell owns `capacity` slots.
// Depths are below the streambed; fluxes and speeds in length/time.
struct SfrUzColumn {
  double* depth = nullptr;
  double* theta = nullptr;
  double* flux = nullptr;
  double* speed = nullptr;
  int* trail = nullptr;   // 1 for a trailing wave (head of a set or lone), else 0
  int* setcnt = nullptr;  // at the wave after a set's head: the set's follower count
  int capacity = 0;
  int ntrail = 1;  // trailing waves made when the infiltration flux falls
};

// Values the routing of one cell shares with its caller for one step.
struct SfrUzRouting {
  double elapsed = 0.0;  // time used of the step
  double tol = 0.0;      // flux tolerance of the step
  int ready = 0;         // 1 when the newest wave is already set up
  int single = 0;        // 1 when one wave is left
  double theta1 = 0.0, q1 = 0.0;  // water content and flux of the deepest wave
};

double sfr_uz_flux(const SfrUzSoil& s, double theta);
double sfr_uz_theta(const SfrUzSoil& s, double q);
double sfr_uz_speed(const SfrUzSoil& s, double theta);

// Moves the waves of one cell through the rest of a step, event by event: arrival of the
// second wave at the water table, one wave catching another, the end of the step. Adds to
// `volume` the water per unit area that left the column at the water table.
void SGWF2SFR7WAVEROUTE(int& n, SfrUzRouting& w, double& volume, const SfrUzColumn& c, const SfrUzSoil& s,
                        double q0, double qn, float DELT);

// Advances one width cell's column through one step with the infiltration flux q0 at the
// streambed, the water-table depth z now and z0 at the start of the step. Returns in `volume`
// the water per unit area that reached the water table, in `qn` the flux of the newest wave at
// entry. A cell out of wave slots stops the run naming the reach.
void SGWF2SFR7UZFLOW(int reach, double& q0, double& z, double z0, const SfrUzColumn& c, double& volume, int& n,
                     const SfrUzSoil& s, double& qn, float DELT);

// Package level: the columns beneath every reach of the stream network.
// Allocates the wave and width-cell arrays of the network's reaches.
void sfr_uz_allocate();
// At the start of a stress period: places each reach's first wave at the water table with the
// start water content (first period) or the last step's flux (transient after steady period).
void sfr_uz_startup(int KPER);
// Spreads a reach's step seepage over its width cells up to the streambed's infiltration capacity
// (UZINFLUX), marking the cells that take part in the step (UZWPACT); no seepage clears the fluxes.
void sfr_uz_infiltration(int l, int icalc, double depth, double seep, double qlimit);
// Seepage from reach l into its unsaturated zone, given q, the seepage its streambed passes at
// the reach's depth, and pw, the bed's wetted width: at most what the zone's vertical
// conductivity passes beneath the stream; the previous step's seepage when the flux through the
// wetted bed differs from it by no more than tol (length/time); none while a width cell has too
// few wave slots left for another trailing set (`full` is then set), and none when below tol.
// q itself when the zone is not simulated for the reach.
double sfr_uz_seepage(int l, int icalc, double q, double pw, double tol, bool& full);
// In the budget step, on the last routing sub-step: keeps the reach's step-averaged seepage as
// the previous seepage of the next step (none when the water table is at or above the bed).
void sfr_uz_store_seepage(int l, int icalc, bool below_bed);
// Inside a formulate pass, on the last routing sub-step: distributes the reach's step-averaged
// seepage over its width cells and, in transient periods, routes the columns from the step-start
// state; adds the volume that reached the water table, per unit time, to the reach's RCHUZRHS.
// For ICALC 1 qL becomes the seepage the zone takes.
void sfr_uz_formulate(int l, int icalc, double h, double h0, double depth, double qlimit, bool steady, double& qL);
// In the budget step, on the last routing sub-step: moves the step-start columns to the end of the
// step, adds to the zone's budget and returns the reach's flow to groundwater; ratin and ratout
// are the running rates of the stream leakage.
double sfr_uz_budget_reach(int l, int icalc, double h, double h0, bool cbc, bool gages, double& ratin,
                           double& ratout);
// Writes the zone's budget table to the listing.
void sfr_uz_budget_table(int KSTP, int KPER);
