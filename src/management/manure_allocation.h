// Manure allocation.
#pragma once

// One day of manure-allocation object imallo: the month's production enters every source's
// stock, each demand's land-use table sets its request, and each request that its source's stock
// holds is applied to the demand's HRU as fertilizer, with a MANU line in "mgt_out.txt".
void manure_allo_daily(int imallo);
