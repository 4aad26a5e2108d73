/*
 * Defines a reader with an empty body, so calling it changes nothing.
 */
#include "constituents/exco_path.h"

void exco_read_path() {}
