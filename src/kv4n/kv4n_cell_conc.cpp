#include "kv4n/kv4n_cell_conc.h"

float kv4n_cell_conc(int, int, int, int) { return 0.0f; }
