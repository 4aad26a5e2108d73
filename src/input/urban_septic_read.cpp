#include "input/urban_septic_read.h"

void urban_read() {}

void septic_sep_read() {}
