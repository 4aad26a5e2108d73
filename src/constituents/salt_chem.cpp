#include "constituents/salt_chem.h"

void aqu_salt_chem() {}
