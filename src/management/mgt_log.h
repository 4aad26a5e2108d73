// Lines of the management log "mgt_out.txt" and the land-use log "lu_change_out.txt".
#pragma once

#include <initializer_list>
#include <string_view>

// True when management lines are written ("print.prt" management switch "y").
bool mgt_log_on();
// One management line for HRU j: the date, the name text and the label, then the HRU's heat
// units, plant ipl's heat units, the soil water, `biomass` (plant ipl's mass when negative), the
// surface residue (plant ipl's pool, or the community total when `rsd_total`), the profile
// nitrate and labile P, and the operation's own values; `tail` follows them when not null.
void mgt_log_line(int j, std::string_view name, std::string_view label, int ipl, bool rsd_total, float biomass,
                  std::initializer_list<float> vars, const int* tail = nullptr);
// One land-use line: HRU, date, label and the two names before and after, with "   0   0".
void lu_log_names(int j, std::string_view label, std::string_view before, std::string_view after);
// One land-use line with the values before and after.
void lu_log_values(int j, std::string_view label, std::string_view names, float before, float after);
