#include "constituents/reservoir_salt.h"

void reservoir_salt_balance(int jres) { (void)jres; }
