// Decision-table files read at set-up.
#pragma once

void read_res_rel_dtl();
void scen_lu_dtl_read();
void read_scen_dtl_upd();
