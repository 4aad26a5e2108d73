// Layer save records: one layer (or one cross section) of an array with the time and identity
// of the array, in the binary form (44-byte header, then the values) or as text with a user
// format and an optional label line.
#include <cstdint>
#include <cstring>

#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/units.h"

namespace {

// Shared by the float and int savers. The optional label carries the format text itself, so a
// reader can find out how the rows after it were written. Each row gets its own writer and so
// starts the user format from its beginning.
template <class T>
void save_text(ArrayView<const T> BUF, const plat::Chr<16>& TEXT, int KSTP, int KPER, float PERTIM, float TOTIM, int NCOL,
               int NROW, int ILAY, int ICHN, const plat::Chr<20>& FMTOUT, int ILABEL) {
  if (ILABEL != 0) {
    plat::wfmt(ICHN, "(1X,2I5,1P,2E15.6,1X,A,3I6,1X,A)", KSTP, KPER, PERTIM, TOTIM, TEXT, NCOL, NROW, ILAY, FMTOUT);
  }
  // Tested after the label, so an array without columns still leaves its label line.
  if (NCOL <= 0) return;
  const plat::Format& f = plat::format(FMTOUT.trim(), "save format");
  for (int i = 1; i <= NROW; ++i) {
    plat::FmtWriter w(ICHN, f);
    const ArrayView<const T> row = BUF.sub((i - 1) * NCOL, NCOL);
    w.items(row.data(), row.size());
  }
}

}  // namespace

// The header is packed by hand so that no struct padding can enter it: two ints, two floats, 16
// characters and three ints make 8 + 8 + 16 + 12 = 44 bytes. The order of the pack calls is the
// file layout, so changing it breaks readers of these files.
void USAVE2DBIN(ArrayView<const float> BUF, const plat::Chr<16>& TEXT, int KSTP, int KPER, float PERTIM, float TOTIM, int NCOL,
                int NROW, int ILAY, int ICHN) {
  static_assert(sizeof(float) == 4 && sizeof(int) == 4, "binary records hold 4-byte values");
  unsigned char header[44];
  unsigned char* p = header;
  pack(p, KSTP);
  pack(p, KPER);
  pack(p, PERTIM);
  pack(p, TOTIM);
  std::memcpy(p, TEXT.c, 16);
  p += 16;
  pack(p, NCOL);
  pack(p, NROW);
  pack(p, ILAY);
  plat::write_bytes(ICHN, header, sizeof header);
  // With no rows or no columns the record is the header alone.
  const ArrayView<const float> values = BUF.sub(0, NCOL > 0 && NROW > 0 ? NCOL * NROW : 0);
  plat::write_bytes(ICHN, values.data(), static_cast<std::size_t>(values.size()) * sizeof(float));
}

void USAVE2DFMT(ArrayView<const float> BUF, const plat::Chr<16>& TEXT, int KSTP, int KPER, float PERTIM, float TOTIM, int NCOL,
                int NROW, int ILAY, int ICHN, const plat::Chr<20>& FMTOUT, int ILABEL) {
  save_text(BUF, TEXT, KSTP, KPER, PERTIM, TOTIM, NCOL, NROW, ILAY, ICHN, FMTOUT, ILABEL);
}

void USAVE2DINTFMT(ArrayView<const int> IBUF, const plat::Chr<16>& TEXT, int KSTP, int KPER, float PERTIM, float TOTIM,
                   int NCOL, int NROW, int ILAY, int ICHN, const plat::Chr<20>& FMTOUT, int ILABEL) {
  save_text(IBUF, TEXT, KSTP, KPER, PERTIM, TOTIM, NCOL, NROW, ILAY, ICHN, FMTOUT, ILABEL);
}
