#include "management/mgt_tillage.h"

void mgt_tillage_mix(int&, float&, int&) {}
