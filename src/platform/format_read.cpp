// Formatted reads: fixed columns of records from a unit or a text, through a compiled format.
#include "platform/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/format_internal.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "platform/units_internal.h"

namespace plat {

using namespace format_detail;

namespace {

// ---------------------------------------------------------------------------------------------
// Scratch texts of the readers, reused from statement to statement.

struct Scratch {
  // Text of the current record of a unit read; State::rec is a view into it, so that view lasts
  // only until the next record is read.
  std::string line;
  std::string msg;
};
std::vector<std::unique_ptr<Scratch>>& scratch_pool() {
  static std::vector<std::unique_ptr<Scratch>> pool;
  return pool;
}
// The caller owns the returned object until it hands it to give_scratch. An empty pool yields a
// new one, so readers alive at the same time each have their own.
Scratch* take_scratch() {
  auto& pool = scratch_pool();
  if (pool.empty()) return new Scratch;
  Scratch* s = pool.back().release();
  pool.pop_back();
  return s;
}
void give_scratch(Scratch* s) {
  s->msg.clear();
  // A line buffer that grew past 1 MiB is dropped, so that one very long record does not hold its
  // memory for as long as the pool lives.
  if (s->line.capacity() > 1 << 20) s->line = std::string();
  scratch_pool().emplace_back(s);
}

}  // namespace

// =============================================================================================
// Reader

struct FmtReader::State {
  Walk walk;
  // A view into text for an internal read, or into scratch->line for a unit; it owns nothing and
  // is replaced by each read_record.
  std::string_view rec;   // the current record
  std::string_view text;  // internal read: the whole text
  std::size_t next = 0;   // internal read: where the next record starts
  Scratch* scratch = nullptr;
  // May lie beyond the end of rec, since moves to the right and field() do not stop there; field()
  // then yields fewer characters or none.
  std::size_t pos = 0;  // current column - 1
  long recno = 0;       // records read by this statement
  int unit = 0;
  // 0 while all is well, 1 after fail(), -1 at the end of an internal text, otherwise the nonzero
  // code of read_line. Once nonzero, next_data hands out no more descriptors, so the first message
  // stays.
  int status = 0;
  bool internal = false;
  bool started = false;
  bool ended = false;

  const Format& f() const { return *walk.f; }

  std::string where() const {
    if (internal) return "text record " + std::to_string(recno);
    std::string name = unit_file_name(unit);
    return "file \"" + name + "\", line " + std::to_string(unit_line_number(unit));
  }
  void fail(const std::string& why) {
    status = 1;
    scratch->msg = "Error reading " + where() + " with format " + f().text + ": " + why;
  }

  bool read_record() {
    if (internal) {
      // The test is > and not >=, because next is one past the last newline. An empty text thus
      // gives one empty record, and "a\n" gives "a", then an empty record, then the end.
      if (next > text.size()) {
        status = -1;
        scratch->msg = "End of text reached reading with format " + f().text;
        return false;
      }
      std::size_t nl = text.find('\n', next);
      if (nl == std::string_view::npos) nl = text.size();
      rec = text.substr(next, nl - next);
      if (!rec.empty() && rec.back() == '\r') rec.remove_suffix(1);
      next = nl + 1;
    } else {
      const int rc = read_line(unit, scratch->line);
      if (rc != 0) {
        status = rc;
        if (rc < 0)
          scratch->msg = "End of file \"" + unit_file_name(unit) + "\" reached after line " +
                         std::to_string(unit_line_number(unit)) + " reading with format " + f().text;
        else
          scratch->msg = "Error reading unit " + std::to_string(unit) + " with format " + f().text;
        return false;
      }
      rec = scratch->line;
    }
    // Counted only after success, so an error message names the record that was really read.
    ++recno;
    pos = 0;
    return true;
  }

  // The first record is read on first need and not in the constructor, so a failure there shows up
  // in status like any other.
  bool start() {
    if (!started) {
      started = true;
      return read_record();
    }
    return true;
  }

  // Runs a non-data operation; false when the statement failed.
  bool control(const Op& o) {
    switch (o.k) {
      case K::Lit: fail("a literal cannot be read"); return false;
      case K::X:
      // Moving right never fails: the record is neither checked nor extended, and a later field
      // past its end is simply empty.
      case K::TR: pos += static_cast<std::size_t>(o.w); break;
      // T counts columns from 1 and pos from 0, so T5 sets pos to 4.
      case K::T: pos = static_cast<std::size_t>(o.w - 1); break;
      // Stops at the first column instead of wrapping the unsigned pos: from pos 3, a move of 5
      // gives 0.
      case K::TL: pos = pos > static_cast<std::size_t>(o.w) ? pos - static_cast<std::size_t>(o.w) : 0; break;
      // Stays in force for the following descriptors until another P changes it; get_real uses it.
      case K::P: walk.scale = o.w; break;
      case K::Slash:
        for (int r = 0; r < o.rep; ++r)
          if (!read_record()) return false;
        break;
      case K::Colon: break;
      case K::Begin:
      // Returns before the common ++walk.ip below, as the position in the format is left to
      // group_op here.
      case K::End: walk.group_op(o); return true;
      default: break;
    }
    ++walk.ip;
    return true;
  }

  bool revert() { return read_record(); }
  void format_end() {}
  void no_data() { fail("the format has no data edit descriptor for the items"); }

  const Op* next_data(Item t) {
    // The order matters: the record must be there before to_data runs, because the operations
    // passed on the way to a data descriptor move within it or replace it.
    if (status != 0 || ended || !start() || !walk.to_data(*this)) return nullptr;
    const Op& o = f().ops[static_cast<std::size_t>(walk.ip)];
    if (!fits(o.k, t)) {
      fail(std::string("the descriptor ") + f().describe(o) + " cannot read " + item_name(t) + " item");
      return nullptr;
    }
    // Without a width only text can be read, as its length comes from the item or from the rest of
    // the record; numbers and logicals need a fixed column count.
    if (o.w == 0 && o.k != K::A && !(o.k == K::G && t == Item::Text)) {
      fail("the descriptor " + f().describe(o) + " has no width to read");
      return nullptr;
    }
    return &o;
  }
  // Called only after an item was transferred; a failed item leaves the walk at its descriptor.
  void done() { walk.done(); }

  // The next w columns (fewer, possibly none, at the end of a short record).
  std::string_view field(std::size_t w) {
    const std::size_t a = std::min(pos, rec.size());
    const std::size_t b = std::min(pos + w, rec.size());
    // Advances by the full width even when the record is short. With "12345", pos 3 and w 4 the
    // field is "45" and pos becomes 7, so later fields keep their columns.
    pos += w;
    return rec.substr(a, b - a);
  }
  // Valid only straight after field(w), when pos is already past the field: pos 7 and w 4 give
  // "columns 4-7".
  std::string columns(std::size_t w) const {
    return "columns " + std::to_string(pos - w + 1) + "-" + std::to_string(pos);
  }

  // Blanks are skipped wherever they stand, so "1 2" reads as 12 and "- 42" as -42. A blank field,
  // or one with only a sign, gives 0. The bounds lo and hi let one routine serve both integer
  // types.
  bool get_int(const Op& o, long long& v, long long lo, long long hi) {
    const std::size_t w = static_cast<std::size_t>(o.w);
    std::string_view s = field(w);
    bool neg = false, any = false, sign_ok = true;
    unsigned long long mag = 0;
    bool overflow = false;
    for (char c : s) {
      if (c == ' ' || c == '\t') continue;
      if ((c == '+' || c == '-') && sign_ok && !any) {
        neg = c == '-';
        sign_ok = false;
        continue;
      }
      if (c < '0' || c > '9') {
        fail("\"" + std::string(s) + "\" in " + columns(w) + " is not an integer");
        return false;
      }
      sign_ok = false;
      any = true;
      // Tested before the multiplication, with room for a digit 9. The flag stays set because mag
      // may wrap afterwards and look small again.
      if (mag > (std::numeric_limits<unsigned long long>::max() - 9) / 10) overflow = true;
      mag = mag * 10 + static_cast<unsigned>(c - '0');
    }
    using U = unsigned long long;
    // The lowest value has a magnitude one above the highest, and negating it directly would
    // overflow. For int, -(lo + 1) is 2147483647 and the added 1 gives 2147483648.
    const U limit = neg ? static_cast<U>(-(lo + 1)) + 1 : static_cast<U>(hi);
    if (overflow || mag > limit) {
      fail("\"" + std::string(s) + "\" in " + columns(w) + " is out of range");
      return false;
    }
    // Negation is done in unsigned arithmetic, so the magnitude 2**63 also turns into the lowest
    // long long.
    v = neg ? static_cast<long long>(0ULL - mag) : static_cast<long long>(mag);
    return true;
  }

  // A real field: sign, digits with an optional point, an optional exponent (E, D or Q with an
  // optional sign, or a sign alone). Blanks are ignored; a field that is blank or holds only a
  // sign or a point is zero. A number
  // without a point keeps its written value; kP divides a number without exponent by 10**k.
  template <class T>
  bool get_real(const Op& o, T& v) {
    const std::size_t w = static_cast<std::size_t>(o.w);
    std::string_view s = field(w);
    char buf[96];
    std::string big;
    char* b = buf;
    // The 16 spare places take the 'e' and the up to 12 characters of exponent appended below;
    // longer fields move to the heap string.
    if (s.size() + 16 > sizeof buf) {
      big.resize(s.size() + 16);
      b = big.data();
    }
    std::size_t n = 0;
    enum { Lead, Mant, ExpLead, ExpDigits } st = Lead;
    bool neg = false, digits = false, point = false, eneg = false, expo = false, edigits = false;
    long long ex = 0;
    for (char c : s) {
      if (c == ' ' || c == '\t') continue;
      const bool dig = c >= '0' && c <= '9';
      const bool sign = c == '+' || c == '-';
      const bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
      // Only the first nonblank character may be the sign of the number. If it is not a sign, it
      // falls through and is handled as part of the mantissa.
      if (st == Lead) {
        st = Mant;
        if (sign) {
          neg = c == '-';
          continue;
        }
      }
      if (st == Mant) {
        if (dig) {
          b[n++] = c;
          digits = true;
        } else if (c == '.' && !point) {
          b[n++] = '.';
          point = true;
        } else if (digits && (letter || sign)) {
          expo = true;
          // After a letter a sign may still follow, but a sign alone already is the exponent's
          // sign: "1.5E-3" and "1.5-3" both give 0.0015.
          st = letter ? ExpLead : ExpDigits;
          eneg = c == '-';
        } else {
          return bad_number(s, w);
        }
        continue;
      }
      if (st == ExpLead && sign) {
        eneg = c == '-';
        st = ExpDigits;
        continue;
      }
      if (!dig) return bad_number(s, w);
      st = ExpDigits;
      edigits = true;
      // The cap keeps ex at 999999 or less, however many digits follow, so it neither overflows
      // nor outgrows the space kept for it; such an exponent is far outside the range of a double
      // anyway.
      if (ex < 100000) ex = ex * 10 + (c - '0');
    }
    // An exponent that was begun needs a digit: "1E" and "1+" are errors, not 1.
    if (expo && !edigits) return bad_number(s, w);
    if (!digits) {
      v = T(0);
      return true;
    }
    // With scale 2, "123" becomes 123e-2, which is 1.23, while "123E0" stays 123. The scale works
    // through the exponent, so the decimal value is rounded only once, in from_chars.
    ex = expo ? (eneg ? -ex : ex) : -static_cast<long long>(walk.scale);
    b[n++] = 'e';
    n = static_cast<std::size_t>(std::to_chars(b + n, b + n + 12, ex).ptr - b);
    T val{};
    const auto res = std::from_chars(b, b + n, val);
    if (res.ec == std::errc::result_out_of_range) {
      // Too small reads as zero, too large is an error: compare the decimal exponent of the
      // first nonzero digit.
      long long lead = 0;
      std::size_t intdigits = 0;
      while (intdigits < n && b[intdigits] != '.' && b[intdigits] != 'e') ++intdigits;
      bool found = false;
      // Power of ten of the first digit. For "0.001E-50" the first nonzero digit is at -3, and -3
      // - 50 is negative, so the value becomes zero; for "12E40" it is 1 + 40, so the read fails.
      long long place = static_cast<long long>(intdigits) - 1;
      for (std::size_t j = 0; j < n && b[j] != 'e'; ++j) {
        if (b[j] == '.') continue;
        if (b[j] != '0') {
          lead = place;
          found = true;
          break;
        }
        --place;
      }
      if (found && lead + ex > 0) {
        fail("\"" + std::string(s) + "\" in " + columns(w) + " is out of range");
        return false;
      }
      val = T(0);
    } else if (res.ec != std::errc() || res.ptr != b + n) {
      return bad_number(s, w);
    }
    // The sign is applied last, so "-0" gives a negative zero, as does a negative value too small
    // for T.
    v = neg ? -val : val;
    return true;
  }
  bool bad_number(std::string_view s, std::size_t w) {
    fail("\"" + std::string(s) + "\" in " + columns(w) + " is not a number");
    return false;
  }

  // Only the first letter after blanks and an optional point decides, so "T", ".TRUE." and "true"
  // are all true. Unlike a number, a blank field is an error.
  bool get_bool(const Op& o, bool& v) {
    const std::size_t w = static_cast<std::size_t>(o.w);
    std::string_view s = field(w);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && s[i] == '.') ++i;
    if (i < s.size() && (s[i] == 'T' || s[i] == 't')) {
      v = true;
      return true;
    }
    if (i < s.size() && (s[i] == 'F' || s[i] == 'f')) {
      v = false;
      return true;
    }
    fail("\"" + std::string(s) + "\" in " + columns(w) + " is not a logical value");
    return false;
  }

  bool get(const Op& o, int& v) {
    long long x = 0;
    if (!get_int(o, x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) return false;
    v = static_cast<int>(x);
    return true;
  }
  bool get(const Op& o, long long& v) {
    return get_int(o, v, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
  }
  bool get(const Op& o, float& v) { return get_real(o, v); }
  bool get(const Op& o, double& v) { return get_real(o, v); }
  bool get(const Op& o, bool& v) { return get_bool(o, v); }

  // One numeric or logical item; v is left unchanged when the statement has failed.
  template <class T>
  void read(Item t, T& v) {
    if (const Op* o = next_data(t)) {
      T x{};
      if (get(*o, x)) {
        v = x;
        done();
      }
    }
  }

  // Runs once, as ended turns later calls into no-ops. Through start() a statement without items
  // still reads one record, and to_end then carries the walk on past the last item.
  void finish() {
    if (ended) return;
    if (status == 0 && start()) walk.to_end(*this);
    ended = true;
  }
};

FmtReader::FmtReader(int unit, const Format& f) {
  static_assert(sizeof(State) <= sizeof storage_ && alignof(State) <= 16, "reader state must fit");
  s_ = new (storage_) State();
  // The format is held by pointer, and next_data returns pointers into its operations, so it must
  // outlive the reader.
  s_->walk.f = &f;
  s_->unit = unit;
  s_->scratch = take_scratch();
}

FmtReader::FmtReader(std::string_view text, const Format& f) {
  s_ = new (storage_) State();
  s_->walk.f = &f;
  s_->internal = true;
  // Not copied: the characters must stay in place for as long as the reader is used.
  s_->text = text;
  s_->scratch = take_scratch();
}

FmtReader::~FmtReader() {
  // Completes a statement on which end() was not called, except while an exception is unwinding,
  // when no further records are read.
  if (!s_->ended && std::uncaught_exceptions() == 0) s_->finish();
  // Must come before the destructor call below, since the pointer is part of the State.
  give_scratch(s_->scratch);
  s_->~State();
}

FmtReader& FmtReader::operator>>(int& v) {
  s_->read(Item::Int, v);
  return *this;
}
FmtReader& FmtReader::operator>>(long long& v) {
  s_->read(Item::Int, v);
  return *this;
}
FmtReader& FmtReader::operator>>(float& v) {
  s_->read(Item::Real, v);
  return *this;
}
FmtReader& FmtReader::operator>>(double& v) {
  s_->read(Item::Real, v);
  return *this;
}
FmtReader& FmtReader::operator>>(bool& v) {
  s_->read(Item::Logical, v);
  return *this;
}
FmtReader& FmtReader::operator>>(CharRef v) {
  if (const Op* o = s_->next_data(Item::Text)) {
    // Aw with w above the item's length keeps the rightmost characters of the field; a shorter
    // field is padded with blanks. A (and G0) read the item's length.
    const bool has_w = o->k == K::A ? o->has_w : o->w > 0;
    const std::size_t n = static_cast<std::size_t>(v.n);
    const std::size_t w = has_w ? static_cast<std::size_t>(o->w) : n;
    std::string_view s = s_->field(w);
    if (w > n) {
      // the rightmost n of the w columns, blanks where the record was short
      const std::size_t skip = w - n;
      std::memset(v.p, ' ', n);
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t c = skip + i;
        if (c < s.size()) v.p[i] = s[c];
      }
    } else {
      v.assign(s);
    }
    s_->done();
  }
  return *this;
}
FmtReader& FmtReader::operator>>(std::string& v) {
  if (const Op* o = s_->next_data(Item::Text)) {
    const bool has_w = o->k == K::A ? o->has_w : o->w > 0;
    // A string has no length of its own to read, so without a width it takes the rest of the
    // record, or nothing when pos is already past the end. Trailing blanks are dropped in either
    // case.
    const std::size_t w = has_w ? static_cast<std::size_t>(o->w)
                                : (s_->pos < s_->rec.size() ? s_->rec.size() - s_->pos : 0);
    v.assign(rtrim(s_->field(w)));
    s_->done();
  }
  return *this;
}

// Tells the state so far without finishing the statement; end() first runs what is left of the
// format, which can itself fail or reach the end of the input.
int FmtReader::iostat() const { return s_->status; }

std::string FmtReader::message() const { return s_->status == 0 ? std::string() : s_->scratch->msg; }

int FmtReader::end() {
  s_->finish();
  return s_->status;
}

}  // namespace plat
