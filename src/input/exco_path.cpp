#include "input/exco_path.h"

void exco_read_path() {}
