#include "control/subdaily_uh.h"

void subdaily_uh_setup() {}
