#include "constituents/hru_ini_read.h"

void read_pest_hru_ini() {}

void path_hru_ini_read() {}

void hmet_hru_ini_read() {}
