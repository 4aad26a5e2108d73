// Atmospheric deposition input.
#pragma once

void atmodep_cli_read();
