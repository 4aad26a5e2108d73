#include "input/dr_cs_read.h"

void dr_read_pest() {}

void dr_read_hmet() {}

void dr_read_salt() {}
