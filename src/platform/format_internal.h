// What the format interpreter's source files share: the operations a format text compiles to,
// the compiled format, and the walk through its operations that the writer and the reader take.
// Only the interpreter's own files include it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

namespace format_detail {

constexpr int kMaxDepth = 16;         // deepest nesting of groups
constexpr int kMaxNumber = 100000000;  // largest width, count or repeat in a format

enum class K : std::uint8_t {
  // data edit descriptors
  I, F, E, ES, EN, D, G, A, L,
  // control
  Lit, X, T, TL, TR, P, Slash, Colon, Begin, End, Stop
};

inline bool is_data(K k) { return k <= K::L; }

struct Op {
  K k = K::Stop;
  bool has_w = false;  // A: width given
  bool has_d = false;  // G: decimals given; I: minimum digits given (in d)
  int rep = 1;         // repeat count (data, slash); group count, -1 unlimited (Begin)
  int w = 0;           // width; X/T/TL/TR: count; P: scale factor
  int d = 0;           // decimals, significant digits or I's minimum digits
  int e = 0;           // exponent digits, 0 when not given
  int jump = 0;        // Begin: its End; End: its Begin; Stop: where reversion resumes
  int col = 0;         // character of the text where the item starts (1-based)
  std::uint32_t lit_off = 0, lit_len = 0;
};

inline const char* kind_name(K k) {
  switch (k) {
    case K::I: return "I";
    case K::F: return "F";
    case K::E: return "E";
    case K::ES: return "ES";
    case K::EN: return "EN";
    case K::D: return "D";
    case K::G: return "G";
    case K::A: return "A";
    case K::L: return "L";
    default: return "";
  }
}

enum class Item { Int, Real, Logical, Text };

inline const char* item_name(Item t) {
  switch (t) {
    case Item::Int: return "an integer";
    case Item::Real: return "a real";
    case Item::Logical: return "a logical";
    default: return "a text";
  }
}

// Whether a data descriptor can transfer an item of this type.
inline bool fits(K k, Item t) {
  switch (k) {
    case K::I: return t == Item::Int;
    case K::F:
    case K::E:
    case K::ES:
    case K::EN:
    case K::D: return t == Item::Real;
    case K::A: return t == Item::Text;
    case K::L: return t == Item::Logical;
    default: return true;  // G
  }
}

}  // namespace format_detail

class Format {
 public:
  using Op = format_detail::Op;
  using K = format_detail::K;

 public:
  std::string text;
  std::string lits;  // the literal texts, one after the other
  std::vector<Op> ops;

  // A format that joins every item with one literal, "*(G0.d,:,'sep')" (d 1 to 9): the writer
  // then transfers items without walking the operations. 0 for any other format.
  int join_digits = 0;
  std::string_view join_sep;

  std::string_view literal(const Op& o) const { return {lits.data() + o.lit_off, o.lit_len}; }
  // The descriptor as written, e.g. "F12.3", for messages.
  std::string describe(const Op& o) const {
    std::string s = format_detail::kind_name(o.k);
    if (o.k == K::A && !o.has_w) return s;
    s += std::to_string(o.w);
    if (o.k == K::I) {
      if (o.has_d) s += "." + std::to_string(o.d);
    } else if (o.k != K::A && o.k != K::L && (o.k != K::G || o.has_d)) {
      s += "." + std::to_string(o.d);
      if (o.e > 0) s += "E" + std::to_string(o.e);
    }
    return s;
  }
};

namespace format_detail {

struct Frame {
  int begin;
  int count;  // repetitions left; negative: unlimited
};

// The walk through a format's operations shared by writer and reader.
struct Walk {
  const Format* f = nullptr;
  int ip = 0;        // current operation
  int left = 0;      // repetitions left of the data operation at ip (0: not entered)
  int scale = 0;     // kP in effect
  int depth = 0;
  bool consumed = false;  // an item was transferred since the start or the last reversion
  Frame stack[kMaxDepth];

  // Runs the format up to the next data operation. The host runs the other operations
  // (control(o), false when the statement failed), starts a new record on reversion (revert())
  // and reports a format with no data descriptor for the items (no_data()).
  template <class Host>
  bool to_data(Host& h) {
    if (left > 0) return true;
    for (;;) {
      const Op& o = f->ops[static_cast<std::size_t>(ip)];
      if (is_data(o.k)) {
        left = o.rep;
        return true;
      }
      if (o.k == K::Stop) {
        if (!consumed) {
          h.no_data();
          return false;
        }
        consumed = false;
        if (!h.revert()) return false;
        ip = o.jump;
        continue;
      }
      // Colons and group bounds act alike for writer and reader: taken here, without a call.
      if (o.k == K::Colon) {
        ++ip;
        continue;
      }
      if (o.k == K::Begin || o.k == K::End) {
        group_op(o);
        continue;
      }
      if (!h.control(o)) return false;
    }
  }
  // With the items done: runs the format up to a data operation, a colon or its end.
  template <class Host>
  void to_end(Host& h) {
    if (left > 0) return;
    for (;;) {
      const Op& o = f->ops[static_cast<std::size_t>(ip)];
      if (o.k == K::Stop) {
        h.format_end();
        return;
      }
      if (is_data(o.k) || o.k == K::Colon || !h.control(o)) return;
    }
  }
  // An item was transferred by the data operation at ip.
  void done() {
    consumed = true;
    if (--left == 0) ++ip;
  }

  // Handles a Begin or End operation.
  void group_op(const Op& o) {
    if (o.k == K::Begin) {
      stack[depth++] = Frame{ip, o.rep};
      ++ip;
    } else {
      Frame& fr = stack[depth - 1];
      if (fr.count < 0 || --fr.count > 0) {
        ip = fr.begin + 1;
      } else {
        --depth;
        ++ip;
      }
    }
  }
};

}  // namespace format_detail

}  // namespace plat
