#include "input/database_read.h"

void read_all_databases() {}
