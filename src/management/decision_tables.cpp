#include "management/decision_tables.h"

void dtbl_conditions(int&, int&) {}
