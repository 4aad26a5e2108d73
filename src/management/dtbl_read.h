// Decision-table files.
#pragma once

void dtbl_lum_read();
void flo_con_dtl_read();
