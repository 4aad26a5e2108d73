#include "climate/atmodep.h"

void atmodep_cli_read() {}
