#include "input/plant_db_read.h"

void plants_plt_read() {}

void plant_curves_init() {}

void transplant_plt_read() {}

void plant_ini_read() {}
