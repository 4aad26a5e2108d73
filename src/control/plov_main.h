// Program entry: set-up sequence, time loop, completion.
#pragma once

void plov_main();
