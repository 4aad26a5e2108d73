// Openers of the salt-ion output tables.
#pragma once

void open_salt_outputs();
