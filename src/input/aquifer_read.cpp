#include "input/aquifer_read.h"

void aqu_setup() {}
