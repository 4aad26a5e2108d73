// Channel erodibility calibration against the channel-change targets.
#pragma once

// One pass (1 the first, 2 the second): every channel-class item whose simulated bank widening
// is more than 2 % off its target changes its cumulative factor within the bounds of the first
// "ch_sed_parms.sft" record, and its channels' erodibility by the factor applied, in the live
// and the saved channel records; its sums are cleared. True when an item changed; the factor
// last applied is left in applied_last.
bool calsoft_chan_erod_pass(int pass, float& applied_last);
