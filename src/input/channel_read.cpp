#include "input/channel_read.h"

void temperature_cha_read() {}
