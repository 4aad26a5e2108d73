// Daily step of an HRU's septic system: effluent loads into the biozone layer, biomass,
// clogging, decay, nitrification, denitrification and phosphorus sorption; failure when the
// biozone clogs and repair after the system's repair time.
#pragma once

// Runs the septic system of HRU j for one day.
void septic_daily(int j);
// True when the HRU's system runs today: it has a state other than 0, the current year is at or
// after its installation year and its biozone layer is above freezing.
bool septic_runs_today(int j);
