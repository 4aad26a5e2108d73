// Geometry and bed material of the "cha" channels.
#pragma once

void sediment_cha_read();
