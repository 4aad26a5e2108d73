// Reader of the recall list "recall.rec" and the series files it names.
#pragma once

void recall_rec_read();
