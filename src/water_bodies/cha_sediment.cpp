#include "water_bodies/cha_sediment.h"

void sediment_cha_read() {}
