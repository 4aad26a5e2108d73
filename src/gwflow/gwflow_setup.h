// gwflow set-up routines that the connection set-up runs.
#pragma once

void gwflow_chancells_read();
void gwflow_read();
