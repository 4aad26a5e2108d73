#include "management/decision_tables.h"

void dtbl_conditions(int&, int&) {}

void dtbl_actions(int&, int&, int&) {}
