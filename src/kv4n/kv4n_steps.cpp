// Transport steps called by the groundwater daily driver; the transport model is not yet part
// of this system, so they do nothing.
#include "kv4n/kv4n_steps.h"

void UPRTSTRESS() {}
void KV4N_FLOW_LINK() {}
void KV4N_TRANSPORT_STEP() {}
void KV4N_END_RUN() {}
