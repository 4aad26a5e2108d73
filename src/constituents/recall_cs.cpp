#include "constituents/recall_cs.h"

void recall_salt_read() {}

void cs_recall_rec_read() {}

void recall_cs_load(int& irec) { (void)irec; }
