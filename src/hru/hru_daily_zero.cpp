#include "hru/hru_daily_zero.h"

void hru_daily_zero() {}
