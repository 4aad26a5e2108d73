// The aquifers' pesticide storage when printing starts.
#pragma once

void aqu_pest_stor_init();
