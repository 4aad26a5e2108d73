#include "management/dtbl_read.h"

void dtbl_lum_read() {}

void flo_con_dtl_read() {}
