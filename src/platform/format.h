// Formatted input and output through format texts such as "(4i6,2i8,2x,a,28f12.3)".
// A format is compiled once and cached by its text. Supported edit descriptors:
// Iw Iw.m Fw.d Ew.d Ew.dEe Dw.d ESw.d ENw.d Gw.d Gw.dEe G0 G0.d Aw A Lw nX Tn TLn TRn kP
// 'literal' "literal" (doubled quotes inside) / : n(...) nested groups, *(...) as long as items
// remain, with reversion to the last top-level group when items remain. A value that does not
// fit its field is written as asterisks. Input: fixed columns, blanks ignored, an all-blank numeric field reads as zero,
// E, D or Q exponents (or a signed exponent without letter), a number without a decimal point
// keeps its written value (no implied decimals), a short record reads as if padded with blanks.
#pragma once

#include <string>
#include <string_view>

#include "platform/fchar.h"

namespace plat {

class Format;  // a compiled format

// The compiled format for text, compiled on first use. A malformed format stops the run with a
// message that quotes the format and names `context` (for example the file and line it came from).
const Format& format(std::string_view text, std::string_view context = {});
// Compiles text without stopping; returns false and a description in *err when malformed.
bool check_format(std::string_view text, std::string* err);
// Drops every compiled format, so that a process compiling endless distinct formats (the format
// fuzz target) keeps its memory bounded. Every reference returned by format() before becomes
// invalid, including those the writers keep in statics: the program itself never calls this.
void forget_compiled_formats();
// Counts, since the start of the run, of the format look-ups that hash a whole format text (the
// text met at a place for the first time, or a text changed at its place) and of the compilations.
struct FormatLookups {
  long long by_text = 0;
  long long compiled = 0;
};
FormatLookups format_lookups();

// One formatted write statement. Items are passed with <<; the statement ends (its last record
// is written) with end() or when the writer is destroyed.
class FmtWriter {
 public:
  FmtWriter(int unit, const Format& f);
  // Internal write: replaces the contents of out; records separated by '\n', none after the last.
  FmtWriter(std::string& out, const Format& f);
  FmtWriter(int unit, std::string_view fmt) : FmtWriter(unit, format(fmt)) {}
  FmtWriter(std::string& out, std::string_view fmt) : FmtWriter(out, format(fmt)) {}
  ~FmtWriter() noexcept(false);  // ends the statement; may stop the run like end()
  FmtWriter(const FmtWriter&) = delete;
  FmtWriter& operator=(const FmtWriter&) = delete;

  FmtWriter& operator<<(int v);
  FmtWriter& operator<<(long long v);
  FmtWriter& operator<<(float v);
  FmtWriter& operator<<(double v);
  FmtWriter& operator<<(bool v);
  FmtWriter& operator<<(std::string_view v);
  FmtWriter& operator<<(const char* v) { return *this << std::string_view(v); }
  FmtWriter& operator<<(const std::string& v) { return *this << std::string_view(v); }
  template <int N>
  FmtWriter& operator<<(const Chr<N>& v) {
    return *this << v.view();
  }
  template <class T>
  FmtWriter& items(const T* p, int n) {
    for (int i = 0; i < n; ++i) *this << p[i];
    return *this;
  }
  // The same for single-precision values, with runs of one descriptor written at once.
  FmtWriter& items(const float* p, int n);
  void end();

 private:
  struct State;
  State* s_;
  alignas(16) unsigned char storage_[256];
};

template <class... A>
void wfmt(int unit, std::string_view fmt, const A&... a) {
  FmtWriter w(unit, format(fmt));
  (static_cast<void>(w << a), ...);
}
template <class... A>
std::string sfmt(std::string_view fmt, const A&... a) {
  std::string out;
  {
    FmtWriter w(out, format(fmt));
    (static_cast<void>(w << a), ...);
  }
  return out;
}

// One formatted read statement, from a unit (each record a line) or from a text (internal read,
// records separated by '\n'). The statement reads its first record before its first item; a
// statement with no items still passes over one record. After an error the remaining items are
// left unchanged.
class FmtReader {
 public:
  FmtReader(int unit, const Format& f);
  FmtReader(std::string_view text, const Format& f);
  FmtReader(int unit, std::string_view fmt) : FmtReader(unit, format(fmt)) {}
  FmtReader(std::string_view text, std::string_view fmt, int) : FmtReader(text, format(fmt)) {}
  ~FmtReader();
  FmtReader(const FmtReader&) = delete;
  FmtReader& operator=(const FmtReader&) = delete;

  FmtReader& operator>>(int& v);
  FmtReader& operator>>(long long& v);
  FmtReader& operator>>(float& v);
  FmtReader& operator>>(double& v);
  FmtReader& operator>>(bool& v);
  FmtReader& operator>>(CharRef v);
  FmtReader& operator>>(std::string& v);  // the whole field, trailing blanks removed
  template <int N>
  FmtReader& operator>>(Chr<N>& v) {
    return *this >> v.ref();
  }
  template <class T>
  FmtReader& items(T* p, int n) {
    for (int i = 0; i < n; ++i) *this >> p[i];
    return *this;
  }
  // 0 when every item was read, -1 at end of file, > 0 on a conversion error.
  int iostat() const;
  // Why the read failed, naming the file and line (empty when iostat() is 0).
  std::string message() const;
  int end();

 private:
  struct State;
  State* s_;
  alignas(16) unsigned char storage_[256];
};

}  // namespace plat
