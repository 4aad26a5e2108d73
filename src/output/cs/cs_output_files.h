// Openers of the other-constituent output tables.
#pragma once

void open_cs_outputs();
