#include "climate/cli_lapse.h"

void cli_lapse_setup() {}
