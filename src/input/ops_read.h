// Readers of the management-operation databases.
#pragma once

void fire_ops_read();
void irr_ops_read();
void read_sweep_ops();
void read_graze_ops();
void read_puddle_ops();
