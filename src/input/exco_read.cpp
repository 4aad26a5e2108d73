#include "input/exco_read.h"

void exco_read() {}
