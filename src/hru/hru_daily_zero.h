// Start-of-day reset of the HRUs.
#pragma once

void hru_daily_zero();
