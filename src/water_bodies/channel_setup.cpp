#include "water_bodies/channel_setup.h"

void channel_setup() {}

void cha_hyd_init() {}
