/*
 * Defines the one-argument res_control overload, which leaves its argument untouched.
 */
#include "water_bodies/water_body_daily.h"

void res_control(int& i) { (void)i; }
