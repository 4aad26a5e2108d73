// Format compilation: a format text becomes a flat list of operations once, kept by its text for
// the rest of the run.
#include "platform/format.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/format_internal.h"
#include "platform/stop.h"

namespace plat {

using namespace format_detail;

namespace {

// ---------------------------------------------------------------------------------------------
// Compilation

class Compiler {
 public:
  Compiler(std::string_view text, Format& f) : t_(text), f_(f) {}

  // Returns an empty text on success, else what is wrong.
  std::string run() {
    f_.text.assign(t_);
    skip();
    if (i_ >= t_.size() || t_[i_] != '(') return fail("the format must begin with '('");
    ++i_;
    std::string err = list(1);
    if (!err.empty()) return err;
    skip();
    if (i_ < t_.size()) return fail("unexpected text after the closing ')'");
    Op stop;
    stop.k = K::Stop;
    stop.jump = last_top_group_;
    stop.col = static_cast<int>(t_.size());
    f_.ops.push_back(stop);
    return {};
  }

 private:
  std::string_view t_;
  Format& f_;
  std::size_t i_ = 0;
  std::size_t at_ = 0;  // start of the item being parsed, for messages
  int last_top_group_ = 0;
  bool unlimited_seen_ = false;

  std::string fail(const std::string& why) const {
    return why + " at character " + std::to_string(at_ + 1);
  }
  void skip() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
  }
  char peek() {
    skip();
    return i_ < t_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(t_[i_]))) : '\0';
  }
  bool digit_next() { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }
  // Unsigned number (blanks inside ignored); -1 when none, -2 when too large.
  int number() {
    if (!digit_next()) return -1;
    long long v = 0;
    while (digit_next()) {
      v = v * 10 + (t_[i_] - '0');
      if (v > kMaxNumber) return -2;
      ++i_;
    }
    return static_cast<int>(v);
  }

  // Parses the items of a group up to and including its ')'.
  std::string list(int depth) {
    bool need_sep = false;   // the last item needs a comma before the next one
    bool after_comma = false;
    bool empty = true;
    for (;;) {
      char c = peek();
      at_ = i_;
      if (c == '\0') return fail("missing ')'");
      if (c == ')') {
        if (after_comma) return fail("a comma before ')'");
        ++i_;
        return {};
      }
      if (c == ',') {
        if (empty || after_comma) return fail("an unexpected comma");
        ++i_;
        after_comma = true;
        need_sep = false;
        continue;
      }
      if (need_sep && c != '/' && c != ':') return fail("a missing comma");
      if (unlimited_seen_ && depth == 1) return fail("items after the unlimited group '*(...)'");
      std::string err = item(depth, need_sep);
      if (!err.empty()) return err;
      after_comma = false;
      empty = false;
    }
  }

  Op& add(K k) {
    f_.ops.emplace_back();
    Op& o = f_.ops.back();
    o.k = k;
    o.col = static_cast<int>(at_) + 1;
    return o;
  }

  // One format item; need_sep tells whether a comma must follow it.
  std::string item(int depth, bool& need_sep) {
    need_sep = true;
    bool neg = false, sign = false;
    char c = peek();
    if (c == '+' || c == '-') {
      sign = true;
      neg = c == '-';
      ++i_;
      if (!digit_next()) return fail("a sign not followed by a scale factor kP");
    }
    int r = number();
    if (r == -2) return fail("a number too large");
    c = peek();
    if (c == 'P') {
      if (r < 0) return fail("P without a scale factor");
      ++i_;
      add(K::P).w = neg ? -r : r;
      need_sep = false;  // 1PE12.4 and 1P,E12.4 are both valid
      return {};
    }
    if (sign) return fail("a sign not followed by a scale factor kP");
    if (r == 0) return fail("a repeat count of 0");
    const bool has_r = r > 0;
    if (!has_r) r = 1;

    if (c == '*') {
      if (has_r) return fail("a repeat count before '*'");
      ++i_;
      if (peek() != '(') return fail("'*' not followed by a group");
      if (depth != 1) return fail("an unlimited group '*(...)' inside a group");
      return group(depth, -1);
    }
    if (c == '(') return group(depth, r);
    if (c == '\'' || c == '"') {
      if (has_r) return fail("a repeat count before a literal");
      return literal();
    }
    if (c == '/') {
      ++i_;
      add(K::Slash).rep = r;
      need_sep = false;
      return {};
    }
    if (c == ':') {
      if (has_r) return fail("a repeat count before ':'");
      ++i_;
      add(K::Colon);
      need_sep = false;
      return {};
    }
    if (c == '\0') return fail("missing ')'");
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      return fail(std::string("an unexpected character '") + t_[i_] + "'");
    }
    ++i_;
    switch (c) {
      case 'X': {
        Op& o = add(K::X);
        o.w = r;
        return {};
      }
      case 'T': {
        K k = K::T;
        char n = peek();
        if (n == 'L' || n == 'R') {
          k = n == 'L' ? K::TL : K::TR;
          ++i_;
        }
        if (has_r) return fail("a repeat count before a T, TL or TR descriptor");
        int v = number();
        if (v == -2) return fail("a number too large");
        if (v < 1) return fail("T, TL and TR need a positive column count");
        add(k).w = v;
        return {};
      }
      case 'I': return data(K::I, r);
      case 'F': return data(K::F, r);
      case 'D': return data(K::D, r);
      case 'G': return data(K::G, r);
      case 'A': return data(K::A, r);
      case 'L': return data(K::L, r);
      case 'E': {
        char n = peek();
        if (n == 'S' || n == 'N') {
          ++i_;
          return data(n == 'S' ? K::ES : K::EN, r);
        }
        return data(K::E, r);
      }
      default:
        return fail(std::string("an unknown or unsupported edit descriptor '") + t_[i_ - 1] + "'");
    }
  }

  std::string data(K k, int r) {
    const std::string name = kind_name(k);
    Op o;
    o.k = k;
    o.rep = r;
    o.col = static_cast<int>(at_) + 1;
    int w = number();
    if (w == -2) return fail("a number too large");
    if (k == K::A) {
      if (w == 0) return fail("A with a width of 0");
      o.has_w = w > 0;
      o.w = std::max(w, 0);
      f_.ops.push_back(o);
      return {};
    }
    if (w < 0) return fail(name + " without a width");
    o.w = w;
    if (k == K::L) {
      if (w == 0) return fail("L with a width of 0");
      f_.ops.push_back(o);
      return {};
    }
    bool dot = peek() == '.';
    if (dot) {
      ++i_;
      int d = number();
      if (d == -2) return fail("a number too large");
      if (d < 0) return fail(name + " with a point but no digit count after it");
      o.d = d;
      o.has_d = true;
    }
    if (k == K::I) {
      if (o.has_d && w > 0 && o.d > w) return fail("I with more minimum digits than its width");
      f_.ops.push_back(o);
      return {};
    }
    if (!dot && !(k == K::G && w == 0)) return fail(name + " needs a width and a digit count, w.d");
    if (dot && (k == K::E || k == K::ES || k == K::EN || k == K::G) && peek() == 'E') {
      ++i_;
      int e = number();
      if (e == -2) return fail("a number too large");
      if (e < 1 || e > 9) return fail(name + " with an exponent width outside 1 to 9");
      o.e = e;
    }
    f_.ops.push_back(o);
    return {};
  }

  // 'text' or "text"; a doubled quote inside stands for one.
  std::string literal() {
    const char quote = t_[i_];
    ++i_;
    const std::size_t off = f_.lits.size();
    for (;;) {
      if (i_ >= t_.size()) return fail("an unterminated literal");
      char ch = t_[i_++];
      if (ch == quote) {
        if (i_ < t_.size() && t_[i_] == quote) {
          f_.lits.push_back(quote);
          ++i_;
          continue;
        }
        break;
      }
      f_.lits.push_back(ch);
    }
    Op& o = add(K::Lit);
    o.lit_off = static_cast<std::uint32_t>(off);
    o.lit_len = static_cast<std::uint32_t>(f_.lits.size() - off);
    return {};
  }

  std::string group(int depth, int count) {
    if (depth >= kMaxDepth) return fail("groups nested too deeply");
    ++i_;  // the '('
    const int begin = static_cast<int>(f_.ops.size());
    add(K::Begin).rep = count;
    std::string err = list(depth + 1);
    if (!err.empty()) return err;
    const int end = static_cast<int>(f_.ops.size());
    add(K::End).jump = begin;
    f_.ops[begin].jump = end;
    if (count < 0) {
      bool has_data = false;
      for (int j = begin; j < end; ++j) has_data = has_data || is_data(f_.ops[j].k);
      if (!has_data) {
        at_ = static_cast<std::size_t>(f_.ops[begin].col - 1);
        return fail("an unlimited group '*(...)' without a data edit descriptor");
      }
      unlimited_seen_ = true;
    }
    if (depth == 1) last_top_group_ = begin;
    return {};
  }
};

// Marks the join formats: an unlimited group of G0.d (no exponent width), a colon and a
// literal, and nothing else. Writing through them puts the literal between items and after
// none, exactly as walking the operations does.
void mark_join(Format& f) {
  const auto& o = f.ops;
  if (o.size() != 6 || o[0].k != K::Begin || o[0].rep != -1 || o[1].k != K::G || o[1].rep != 1 ||
      o[1].w != 0 || !o[1].has_d || o[1].d < 1 || o[1].d > 9 || o[1].e != 0 || o[2].k != K::Colon ||
      o[3].k != K::Lit || o[4].k != K::End || o[5].k != K::Stop)
    return;
  f.join_digits = o[1].d;
  f.join_sep = f.literal(o[3]);
}

std::string compile(std::string_view text, Format& f) {
  std::string err = Compiler(text, f).run();
  if (err.empty()) mark_join(f);
  return err;
}

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
struct TextEq {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

std::unordered_map<std::string, std::unique_ptr<Format>, TextHash, TextEq>& cache() {
  static std::unordered_map<std::string, std::unique_ptr<Format>, TextHash, TextEq> c;
  return c;
}

// The formats found by the place of their text. The writers pass the same constant text line
// after line, so a look-up usually ends at one probe and one comparison of the text instead of a
// hash of the whole text. Every place keeps a slot of its own (open addressing, the table doubled
// when half full), so texts used in turn never evict each other, wherever the linker puts them.
struct PlacedFormat {
  const char* at = nullptr;
  const Format* f = nullptr;
};
constexpr std::size_t kPlacedFirst = 64;       // slots to begin with, a power of two
constexpr std::size_t kPlacedMost = 1U << 16;  // a table this full starts afresh
// Constant-initialized, so that a format looked up while statics are built finds a table.
std::unique_ptr<PlacedFormat[]> g_placed;
std::size_t g_placed_size = 0;  // slots, a power of two (0 before the first look-up)
std::size_t g_placed_used = 0;  // slots holding a place
FormatLookups g_lookups;

std::size_t placed_slot(const char* at) {
  // Fibonacci hashing of the address: neighbouring texts spread over the whole table.
  const auto a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(at));
  return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ULL) >> 32) & (g_placed_size - 1);
}

void placed_reset(std::size_t size) {
  g_placed = std::make_unique<PlacedFormat[]>(size);
  g_placed_size = size;
  g_placed_used = 0;
}

// The slot of the text at `at`: the one holding that place, or the empty one where it goes.
std::size_t placed_find(const char* at) {
  std::size_t i = placed_slot(at);
  while (g_placed[i].at != nullptr && g_placed[i].at != at) i = (i + 1) & (g_placed_size - 1);
  return i;
}

// Records that the text at `at` compiles to f, growing the table when it would be more than
// half full; texts built at ever new places (a format fuzz run) start it afresh at its limit.
void placed_keep(const char* at, const Format* f) {
  std::size_t i = placed_find(at);
  if (g_placed[i].at == nullptr) {
    if (2 * (g_placed_used + 1) > g_placed_size) {
      if (g_placed_size >= kPlacedMost) {
        placed_reset(kPlacedFirst);
      } else {
        std::unique_ptr<PlacedFormat[]> old = std::move(g_placed);
        const std::size_t n = g_placed_size;
        placed_reset(2 * n);
        for (std::size_t k = 0; k < n; ++k)
          if (old[k].at != nullptr) {
            g_placed[placed_find(old[k].at)] = old[k];
            ++g_placed_used;
          }
      }
      i = placed_find(at);
    }
    ++g_placed_used;
  }
  g_placed[i] = PlacedFormat{at, f};
}

}  // namespace

// =============================================================================================
// Compilation and cache

const Format& format(std::string_view text, std::string_view context) {
  const char* at = text.data();
  if (at != nullptr && g_placed_size > 0) {
    const PlacedFormat& p = g_placed[placed_find(at)];
    // The text at that place may have changed since: the slot holds only when it is the same text.
    if (p.at == at && p.f->text.size() == text.size() && std::memcmp(p.f->text.data(), at, text.size()) == 0)
      return *p.f;
  }
  if (g_placed_size == 0) placed_reset(kPlacedFirst);
  auto& c = cache();
  ++g_lookups.by_text;
  auto it = c.find(text);
  if (it != c.end()) {
    if (at != nullptr) placed_keep(at, it->second.get());
    return *it->second;
  }
  ++g_lookups.compiled;
  auto f = std::make_unique<Format>();
  std::string err = compile(text, *f);
  if (!err.empty()) {
    std::string msg = "Invalid format " + std::string(text);
    if (!context.empty()) msg += " (" + std::string(context) + ")";
    msg += ": " + err;
    stop(msg);
  }
  const Format& ref = *f;
  c.emplace(std::string(text), std::move(f));
  if (at != nullptr) placed_keep(at, &ref);
  return ref;
}

void forget_compiled_formats() {
  placed_reset(kPlacedFirst);
  cache().clear();
}

FormatLookups format_lookups() { return g_lookups; }

bool check_format(std::string_view text, std::string* err) {
  ++g_lookups.by_text;
  if (cache().count(text)) return true;
  Format f;
  std::string e = compile(text, f);
  if (e.empty()) return true;
  if (err) *err = "Invalid format " + std::string(text) + ": " + e;
  return false;
}

}  // namespace plat
