// Reader of the constituent lists.
#pragma once

void read_constituents_cs();
