// Readers of the measured climate series: each reads its list file and every series file it
// names into its table, name list and count.
#pragma once

void pcp_cli_read();
void tmp_cli_read();
void slr_cli_read();
void hmd_cli_read();
void wnd_cli_read();
void pet_cli_read();
