// Point-source constituent series of the recall objects.
#pragma once

void recall_salt_read();
void cs_recall_rec_read();
void recall_cs_load(int& irec);
