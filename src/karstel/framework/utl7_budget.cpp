// Cell-by-cell budget records: the full form (one header, every cell) and the compact forms
// whose second header write carries a method code (1 array, 2 list, 3 layer array with layer
// numbers, 4 one layer, 5 list with auxiliary values). Binary, no record markers.
#include <cstring>
#include <string>
#include <vector>

#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

// Packs the 36 bytes (two ints, 16 characters, three ints) that open a budget record in either
// form. The sign of the last int tells the forms apart: UBUDSV passes NLAY as it is, while the
// compact writers pass -NLAY and follow with compact_times.
void header(int KSTP, int KPER, const plat::Chr<16>& TEXT, int IBDCHN, int NCOL, int NROW, int NLAYSIGNED) {
  unsigned char h[36];
  unsigned char* p = h;
  pack(p, KSTP);
  pack(p, KPER);
  std::memcpy(p, TEXT.c, 16);
  p += 16;
  pack(p, NCOL);
  pack(p, NROW);
  pack(p, NLAYSIGNED);
  plat::write_bytes(IBDCHN, h, sizeof h);
}

// Second header write of a compact record, 16 bytes. The method code comes first because it
// decides the layout of what follows the times.
void compact_times(int IBDCHN, int code, float DELT, float PERTIM, float TOTIM) {
  unsigned char h[16];
  unsigned char* p = h;
  pack(p, code);
  pack(p, DELT);
  pack(p, PERTIM);
  pack(p, TOTIM);
  plat::write_bytes(IBDCHN, h, sizeof h);
}

// A grid with a zero or negative dimension gives 0, so two negative dimensions cannot multiply
// into a positive count.
int cells(int NCOL, int NROW, int NLAY) {
  if (NCOL <= 0 || NROW <= 0 || NLAY <= 0) return 0;
  return NCOL * NROW * NLAY;
}

// The first n values of a view, written as they are held.
template <class T>
void write_values(int IBDCHN, ArrayView<const T> values, int n) {
  const ArrayView<const T> v = values.sub(0, n);
  plat::write_bytes(IBDCHN, v.data(), static_cast<std::size_t>(v.size()) * sizeof(T));
}

// The writer name is pasted inside a quoted literal of the format, so it must hold no apostrophe.
// An IOUT of 0 or less suppresses the line.
void note(const char* writer, const plat::Chr<16>& TEXT, int IBDCHN, int KSTP, int KPER, int IOUT) {
  if (IOUT <= 0) return;
  const std::string f = std::string("(1X,'") + writer +
                        " SAVING \"',A16,'\" ON UNIT',I4,' AT TIME STEP',I5,', STRESS PERIOD',I4)";
  plat::wfmt(IOUT, f, TEXT, IBDCHN, KSTP, KPER);
}

// 1-based number with columns running fastest, then rows, then layers. With 10 columns and 5 rows,
// column 3, row 2, layer 2 gives 50 + 10 + 3 = 63.
int cell_number(int NCOL, int NROW, int J, int I, int K) { return (K - 1) * NROW * NCOL + (I - 1) * NCOL + J; }

}  // namespace

void UBUDSV(int KSTP, int KPER, const plat::Chr<16>& TEXT, int IBDCHN, ArrayView<const float> BUFF, int NCOL, int NROW,
            int NLAY, int IOUT) {
  plat::wfmt(IOUT, "(1X,'UBUDSV SAVING \"',A16,'\" ON UNIT',I3,' AT TIME STEP',I5,', STRESS PERIOD ',I4)", TEXT,
             IBDCHN, KSTP, KPER);
  header(KSTP, KPER, TEXT, IBDCHN, NCOL, NROW, NLAY);
  write_values(IBDCHN, BUFF, cells(NCOL, NROW, NLAY));
}

void UBDSV1(int KSTP, int KPER, const plat::Chr<16>& TEXT, int IBDCHN, ArrayView<const float> BUFF, int NCOL, int NROW,
            int NLAY, int IOUT, float DELT, float PERTIM, float TOTIM) {
  note("UBDSV1", TEXT, IBDCHN, KSTP, KPER, IOUT);
  header(KSTP, KPER, TEXT, IBDCHN, NCOL, NROW, -NLAY);
  compact_times(IBDCHN, 1, DELT, PERTIM, TOTIM);
  write_values(IBDCHN, BUFF, cells(NCOL, NROW, NLAY));
}

// Writes only the start of a list record. The caller must follow it with exactly NLIST calls of
// UBUDLISTVAL, since no marker shows where the list ends.
void UBDSV2(int KSTP, int KPER, const plat::Chr<16>& TEXT, int IBDCHN, int NCOL, int NROW, int NLAY, int NLIST,
            int IOUT, float DELT, float PERTIM, float TOTIM) {
  note("UBDSV2", TEXT, IBDCHN, KSTP, KPER, IOUT);
  header(KSTP, KPER, TEXT, IBDCHN, NCOL, NROW, -NLAY);
  compact_times(IBDCHN, 2, DELT, PERTIM, TOTIM);
  plat::write_bytes(IBDCHN, &NLIST, sizeof NLIST);
}

void UBUDLISTVAL(int IBDCHN, int NCOL, int NROW, int J, int I, int K, float Q) {
  unsigned char h[8];
  unsigned char* p = h;
  pack(p, cell_number(NCOL, NROW, J, I, K));
  pack(p, Q);
  plat::write_bytes(IBDCHN, h, sizeof h);
}

// With NOPT 1 only the first layer's worth of BUFF is written and IBUFF is not read. Otherwise
// BUFF must hold all NLAY layers, from which IBUFF picks one value for each row and column.
void UBDSV3(int KSTP, int KPER, const plat::Chr<16>& TEXT, int IBDCHN, ArrayView<const float> BUFF,
            ArrayView<const int> IBUFF, int NOPT,
            int NCOL, int NROW, int NLAY, int IOUT, float DELT, float PERTIM, float TOTIM) {
  note("UBDSV3", TEXT, IBDCHN, KSTP, KPER, IOUT);
  header(KSTP, KPER, TEXT, IBDCHN, NCOL, NROW, -NLAY);
  compact_times(IBDCHN, NOPT == 1 ? 4 : 3, DELT, PERTIM, TOTIM);
  const int nlayer = cells(NCOL, NROW, 1);
  if (NOPT == 1) {
    write_values(IBDCHN, BUFF, nlayer);
    return;
  }
  // The layer numbers go out unchanged, including those outside the grid.
  write_values(IBDCHN, IBUFF, nlayer);
  std::vector<float> sel(static_cast<std::size_t>(nlayer), 0.0f);
  for (int c = 0; c < nlayer; ++c) {
    const int k = IBUFF[c];
    // A layer number outside the grid selects nothing: the cell's value is written as 0.
    if (k >= 1 && k <= NLAY) sel[static_cast<std::size_t>(c)] = BUFF[(k - 1) * nlayer + c];
  }
  // The view is built explicitly because the template cannot deduce its value type from a vector.
  write_values(IBDCHN, ArrayView<const float>(sel), nlayer);
}

void UBDSV4(int KSTP, int KPER, const plat::Chr<16>& TEXT, int NAUX, ArrayView<const plat::Chr<16>> AUXTXT, int IBDCHN,
            int NCOL, int NROW, int NLAY, int NLIST, int IOUT, float DELT, float PERTIM, float TOTIM) {
  note("UBDSV4", TEXT, IBDCHN, KSTP, KPER, IOUT);
  header(KSTP, KPER, TEXT, IBDCHN, NCOL, NROW, -NLAY);
  compact_times(IBDCHN, 5, DELT, PERTIM, TOTIM);
  // The count includes the flow value itself: two auxiliary values give 3, and a NAUX of 0 or less
  // gives 1 with no names after it.
  const int nvals = (NAUX > 0 ? NAUX : 0) + 1;
  plat::write_bytes(IBDCHN, &nvals, sizeof nvals);
  for (int n = 0; n < NAUX; ++n) plat::write_bytes(IBDCHN, AUXTXT[n].c, 16);
  plat::write_bytes(IBDCHN, &NLIST, sizeof NLIST);
}

// Writes one entry of a list begun by UBDSV4. NAUX must be the same as in that call, or the entry
// length will not match the count in the header.
void UBUDLISTAUX(int IBDCHN, int NCOL, int NROW, int J, int I, int K, float Q, ArrayView<const float> VAL, int LDIM, int NAUX,
                 int IAUX) {
  UBUDLISTVAL(IBDCHN, NCOL, NROW, J, I, K, Q);
  if (NAUX <= 0) return;
  // With LDIM 8 and NAUX 3, IAUX 6 covers values 6 to 8 and passes, while IAUX 7 would reach 9 and
  // stops the run.
  if (IAUX < 1 || IAUX + NAUX - 1 > LDIM) {
    plat::stop("UBUDLISTAUX: auxiliary values " + std::to_string(IAUX) + " to " + std::to_string(IAUX + NAUX - 1) +
               " lie outside a list entry of " + std::to_string(LDIM) + " values");
  }
  const ArrayView<const float> aux = VAL.sub(IAUX - 1, NAUX);
  plat::write_bytes(IBDCHN, aux.data(), static_cast<std::size_t>(aux.size()) * sizeof(float));
}
