// Test support: a one-row groundwater strip with its transport inputs written into a folder,
// and whole runs of the groundwater model with the transport model switched on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace kv4n_test {

// A strip of one row and one confined layer (10 m wide, 100 m thick) between fixed heads in its
// first and last cells, solved for steady flow in daily steps.
struct Strip {
  std::vector<float> delr;      // column widths
  float head_first = 50.0f, head_last = 30.0f;
  float hk = 5.0f;
  int days = 60;
};

// Writes "karstel.nam" and the groundwater files of the strip.
void write_strip(const test_support::TestFolder& f, const Strip& s);

// The transport inputs: "karstel_zt.nam" naming btn.txt, adv.txt, dsp.txt, ssm.txt, rct.txt,
// gcg.txt and "kv4n.lst"; the texts are written as given.
struct Transport {
  std::string btn, adv = "0 1.0 0\n", dsp, ssm = "heading\nF\n", rct = "heading\n0 0 0 0 0 0\n",
                   gcg = "200 2 3 0\n1.0 1.0E-6 1\n";
};
void write_transport(const test_support::TestFolder& f, const Transport& t);

// A basic-transport input for a one-row, one-layer grid of ncol cells: switches (ADV DSP SSM RCT
// GCG NTR VST and three more), one species per entry of `conc` (its starting values), the cell
// status row and one porosity for all cells.
std::string btn_text(const std::string& switches, const std::vector<int>& status,
                     const std::vector<std::vector<float>>& conc, float porosity, int nmobile = -1);

// Runs the groundwater model with the transport model for the given days from freshly reset
// modules, calling after_day(day) after each day; returns the stop status (-1 when it ends
// normally).
int run_days(int days, const std::function<void(int)>& after_day = {});
// Only the set-up of both models; returns the stop status (-1 when it ends normally).
int set_up();

}  // namespace kv4n_test
