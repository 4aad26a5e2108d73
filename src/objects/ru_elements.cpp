#include "objects/ru_elements.h"

void ru_elem_delratio_calc() {}
