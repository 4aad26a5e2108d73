// One call that gives every KARSTEL module, and the KV4N and linkage modules coupled to it, its
// starting state, for tests and for a second run in the same process.
#pragma once

void reset_karstel_modules();
