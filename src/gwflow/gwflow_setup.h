// gwflow set-up routines that the connection set-up and the calibration runs use.
#pragma once

// Reads "gwflow.chancells" into the channel-cell links and writes "gwflow.con", in which every
// link is a gwflow object sending its whole outflow to its channel.
void gwflow_chancells_read();
// Reads "gwflow.input" and the optional gwflow inputs, builds the grid and its links and opens
// and heads the gwflow output files.
void gwflow_read();
// Starts the per-run counters and sums of the gwflow module afresh (the pumping day, the output
// time and month counters, the day, month and year terms and period sums, the HRU pumping
// tables, the HUC12 and solute balance sums) for another run of the time loop after the set-up.
void gwflow_rerun_reset();
