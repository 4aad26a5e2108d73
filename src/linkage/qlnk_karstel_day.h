// The coupled day of the watershed linkage: KARSTEL's time steps with the linkage's stresses,
// log and cell leaching, and the KV4N transport step after every groundwater step.
#pragma once

// Runs one simulated day: a new stress period when one is due (the watershed's stresses of the
// day then stand over the period's input), the day's time steps with the transport step after
// each, the heads of the observation cells and the day clock.
void qlnk_karstel_step();
