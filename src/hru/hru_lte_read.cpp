#include "hru/hru_lte_read.h"

void read_hru_lte_hru() {}
