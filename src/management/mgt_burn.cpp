#include "management/mgt_burn.h"

void mgt_burn(int&, int&) {}
