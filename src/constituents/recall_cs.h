// Point-source constituent series of the recall objects.
#pragma once

// "salt_recall.rec" and the salt series files it lists.
void recall_salt_read();
// "cs_recall.rec", "cs_fract_ptsrc" and the constituent series files "cs_recall.rec" lists.
void cs_recall_rec_read();
// The day's constituent loads of recall `irec` (spatial object iob) into its total outflow; on a
// day of negative water flow, a withdrawal from its receiving channel instead.
void recall_cs_load(int iob, int irec);
