// The daily command loop over every spatial object.
#pragma once

void object_command_loop();
