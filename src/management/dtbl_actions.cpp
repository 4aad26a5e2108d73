#include "management/decision_tables.h"

void dtbl_actions(int&, int&, int&) {}
