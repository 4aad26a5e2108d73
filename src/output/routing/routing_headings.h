// Heading records shared by more than one routing table family.
#pragma once

#include "output/landscape/lsout_frame.h"

// Column and units records of the vk-channel morphology tables, per channel and for the basin.
extern const lsout::HeadingRecord vk_morph_columns;
extern const lsout::HeadingRecord vk_morph_units;
