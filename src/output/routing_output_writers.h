// Writers of the routing-object output tables.
#pragma once

void write_hydcon_output();
