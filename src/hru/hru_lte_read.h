// hru_lte objects.
#pragma once

void read_hru_lte_hru();
