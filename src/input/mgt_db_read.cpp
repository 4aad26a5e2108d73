#include "input/mgt_db_read.h"

void tillage_til_read() {}

void harv_ops_read() {}

void chem_app_ops_read() {}
