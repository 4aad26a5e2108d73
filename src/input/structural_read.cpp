#include "input/structural_read.h"

void tiledrain_read() {}

void grassww_read() {}

void filterstrip_read() {}

void bmpuser_read() {}
