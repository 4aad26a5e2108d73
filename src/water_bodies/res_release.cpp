#include "water_bodies/res_release.h"

// The release tables of the water bodies are not evaluated yet: nothing is released.
void res_release_dtbl(int&, int&, float&, float&) {}
