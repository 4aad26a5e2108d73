#include "management/biomix.h"

void hru_biomix_year_end(int&) {}
