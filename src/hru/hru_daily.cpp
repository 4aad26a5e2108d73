#include "hru/hru_daily.h"

void hru_daily() {}

void hru_lte_daily(int& i) { (void)i; }
