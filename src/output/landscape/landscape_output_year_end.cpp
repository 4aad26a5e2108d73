#include "output/landscape/landscape_output_year_end.h"

void hru_lte_output_year_reset() {}

void hru_output_year_reset(int&) {}
