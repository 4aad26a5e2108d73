#include "input/dtl_read.h"

void read_res_rel_dtl() {}

void scen_lu_dtl_read() {}

void read_scen_dtl_upd() {}
