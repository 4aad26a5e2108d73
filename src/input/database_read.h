// Database read order.
#pragma once

void read_all_databases();
