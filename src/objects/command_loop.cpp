#include "objects/command_loop.h"

void object_command_loop() {}
