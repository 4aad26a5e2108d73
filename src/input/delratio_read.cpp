#include "input/delratio_read.h"

void delratio_del_read() {}
