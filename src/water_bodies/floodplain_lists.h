// Flood plains of the chandeg channels as flat lists of HRUs with their area shares.
#pragma once

// Expands every channel's flood-plain elements ("hru" and "ru") into its HRU list.
void chandeg_hru_list_setup();
