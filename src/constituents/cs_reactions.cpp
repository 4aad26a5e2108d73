#include "constituents/cs_reactions.h"

void aqu_cs_reactions() {}
