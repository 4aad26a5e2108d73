// DORVA input set.
#pragma once

void dorva_input_write();
