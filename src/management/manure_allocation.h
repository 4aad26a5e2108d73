// Manure allocation.
#pragma once

void manure_allo_daily(int& imallo);
