#include "input/res_nut_salt_read.h"

void res_nutrient_read() {}

void res_salt_read() {}
