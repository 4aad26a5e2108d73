// The gwflow day: heads, heat, solutes and the exchanges with the linked objects.
#pragma once

void gwflow_simulate();
