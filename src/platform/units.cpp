// The unit table. Each open unit owns a file descriptor, a read buffer and a write buffer.
// Positions are kept as file offsets: `pos` is where the next record (text) or byte (binary)
// is read or written. Text records end with LF; a CR before the LF is not part of the record.
//
// Sequential-file rules kept here:
// - a write makes its record the last one of the file (what followed the write position is cut);
// - after a read has met the end of the file, one backspace steps back over the end of the file
//   only, a further backspace steps back over records;
// - a file is open on at most one unit when any of its units writes to it.
#include "platform/units.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <set>
#include <vector>

#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/units_internal.h"

namespace plat {

unsigned long g_nonfinite_reals_pending = 0;

namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 15;   // write buffer flushed beyond 32 KiB
constexpr std::size_t kReadChunk = std::size_t{1} << 16;  // bytes asked of the system per read
// The longest text record an input may hold, bytes: 1 MiB, far above the longest line of any
// input (a table row of a few thousand values).
constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;
constexpr int kDirectUnits = 65536;                       // units 0..65535 found by index

struct FileId {
  dev_t dev;
  ino_t ino;
  bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};
struct FileIdHash {
  std::size_t operator()(const FileId& f) const {
    return std::hash<unsigned long long>()(static_cast<unsigned long long>(f.ino) * 1000003ULL ^
                                           static_cast<unsigned long long>(f.dev));
  }
};
struct FileUsers {
  int readers = 0;  // units open read-only on the file
  int writers = 0;  // units that may write it
};

struct Unit {
  int number = 0;
  int fd = -1;
  bool console = false;
  std::string path;
  bool binary = false;
  bool can_read = false;
  bool can_write = false;
  bool regular = false;  // a regular file (seekable, may be truncated)
  bool has_id = false;
  FileId id{};
  std::size_t open_slot = 0;  // index in the table's list of open units
  bool records_on_own_lines = false;  // list-directed records are read each from its own line
  std::string record_note;  // note on the record read last, written once the unit reads on

  long long pos = 0;     // offset of the next record or byte
  long long nrec = 0;    // records before pos
  bool at_end = false;   // the last read met the end of the file
  bool writing = false;  // wbuf holds the bytes just before pos
  bool write_failed = false;

  std::string rec;   // record being built by the writers
  std::string wbuf;  // bytes written and not yet handed to the system

  std::unique_ptr<char[]> rbuf;
  std::size_t rcap = 0;
  long long roff = 0;    // file offset of rbuf[0]
  std::size_t rlen = 0;  // valid bytes in rbuf
};

bool g_write_failed = false;
std::string g_first_write_failure;  // "\"<file>\" (<the system's reason>)" of the first failed write
std::string g_last_input;
// Units whose last open for writing failed, with the file and the reason, so that a later write
// to the unit names the file instead of only the unit.
std::unordered_map<int, std::string> g_failed_open;
std::vector<std::string> g_written_files;         // opened for writing, first opening first
std::set<std::string, std::less<>> g_written_set;  // the same names, for the look-up
std::set<std::string, std::less<>> g_listed_files;  // names the list of output files holds

// What a stop that writes no message of its own can still tell: the place of the text record
// read last, and the non-blank records written to the console or the watched message unit since
// then (the lines a reader writes about the record it has just read).
struct LastRead {
  int unit = 0;
  std::string path;
  long long line = 0;
  bool at_end = false;  // the read met the end of the file after `line` records
};
LastRead g_last_read;
int g_message_unit = 0;  // 0: none watched besides the console
constexpr std::size_t kMessagesKept = 6;
std::string g_messages[kMessagesKept];
std::size_t g_message_count = 0;  // records since the last read (the ring keeps the last few)

void note_record_read(const Unit& u) {
  if (u.number != g_last_read.unit || u.path != g_last_read.path) {
    g_last_read.unit = u.number;
    g_last_read.path = u.path;
  }
  g_last_read.line = u.nrec;
  g_last_read.at_end = false;
  g_message_count = 0;
}

// A read that meets the end of a file is the place a stop after it names: an empty file, or one
// that ends before what its reader needs, is the file at fault, not the one read before it. The
// messages written about the records of the same file since its last record stay kept.
void note_end_read(const Unit& u) {
  if (u.number != g_last_read.unit || u.path != g_last_read.path) {
    g_last_read.unit = u.number;
    g_last_read.path = u.path;
    g_message_count = 0;
  }
  g_last_read.line = u.nrec;
  g_last_read.at_end = true;
}

// The first record of a file that holds a real written as NaN or an infinity.
std::string g_first_nonfinite;

void note_nonfinite_record(const Unit& u) {
  g_nonfinite_reals_pending = 0;
  if (u.console || !g_first_nonfinite.empty()) return;
  g_first_nonfinite = "\"" + u.path + "\" line " + std::to_string(u.nrec + 1);
}

void note_record_written(const Unit& u) {
  if (!u.console && (g_message_unit == 0 || u.number != g_message_unit)) return;
  std::string_view text(u.rec);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return;
  g_messages[g_message_count % kMessagesKept].assign(text);
  ++g_message_count;
}

ssize_t read_at(int fd, char* buf, std::size_t n, long long off) {
  for (;;) {
    ssize_t k = ::pread(fd, buf, n, static_cast<off_t>(off));
    if (k < 0 && errno == ESPIPE) k = ::read(fd, buf, n);
    if (k < 0 && errno == EINTR) continue;
    return k;
  }
}

// Writes all n bytes at off; returns 0 or an errno value.
int write_at(int fd, const char* buf, std::size_t n, long long off) {
  while (n > 0) {
    ssize_t k = ::pwrite(fd, buf, n, static_cast<off_t>(off));
    if (k < 0 && errno == ESPIPE) k = ::write(fd, buf, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    buf += k;
    off += k;
    n -= static_cast<std::size_t>(k);
  }
  return 0;
}

void report_write_error(Unit& u, int err) {
  if (!u.write_failed) {
    std::fflush(stdout);
    std::fprintf(stderr, " Error writing file \"%s\" (unit %d): %s\n", u.path.c_str(), u.number,
                 std::strerror(err));
    std::fflush(stderr);
  }
  if (!g_write_failed) g_first_write_failure = "\"" + u.path + "\" (" + std::strerror(err) + ")";
  u.write_failed = true;
  g_write_failed = true;
}

// Hands the write buffer to the system. A failure (disk full) is reported once on the console
// and remembered; the run's end status then shows it. Never throws, so it is safe from
// destructors and from the stop itself.
void flush_writes(Unit& u) {
  if (u.wbuf.empty() || u.fd < 0) {
    u.wbuf.clear();
    return;
  }
  long long off = u.pos - static_cast<long long>(u.wbuf.size());
  int err = write_at(u.fd, u.wbuf.data(), u.wbuf.size(), off);
  u.wbuf.clear();
  if (err != 0) report_write_error(u, err);
}

// Ends writing so that reads or repositioning see the file as written.
void leave_writing(Unit& u) {
  if (!u.writing) return;
  flush_writes(u);
  u.writing = false;
}

// Starts writing at pos: the records after pos are dropped, as a sequential write makes its
// record the last one of the file.
void enter_writing(Unit& u) {
  if (u.writing) return;
  if (u.regular) {
    struct stat st;
    if (::fstat(u.fd, &st) == 0 && st.st_size > u.pos) {
      if (::ftruncate(u.fd, static_cast<off_t>(u.pos)) != 0) report_write_error(u, errno);
    }
  }
  u.rlen = 0;
  u.roff = u.pos;
  u.at_end = false;
  u.writing = true;
  // Room for a full buffer and one more record from the start, so that writing allocates
  // nothing once the unit is open.
  if (u.wbuf.capacity() < 2 * kFlushAt) u.wbuf.reserve(2 * kFlushAt);
}

struct Table {
  std::vector<std::unique_ptr<Unit>> direct;  // units 0..65535
  std::unordered_map<int, std::unique_ptr<Unit>> other;
  Unit console;
  std::vector<Unit*> open;  // every open unit except the console
  std::unordered_map<FileId, FileUsers, FileIdHash> files;
  bool limit_raised = false;

  Table() {
    console.number = CONSOLE;
    console.console = true;
    console.can_write = true;
  }
  ~Table() {
    // Last resort at program exit: nothing written is lost even without an explicit flush.
    for (Unit* u : open) {
      leave_writing(*u);
      if (u->fd >= 0) ::close(u->fd);
    }
    std::fflush(stdout);
  }

  Unit* find(int unit) {
    if (unit >= 0 && unit < kDirectUnits) {
      return static_cast<std::size_t>(unit) < direct.size() ? direct[static_cast<std::size_t>(unit)].get()
                                                            : nullptr;
    }
    if (unit == CONSOLE) return &console;
    auto it = other.find(unit);
    return it == other.end() ? nullptr : it->second.get();
  }

  Unit& insert(int unit, std::unique_ptr<Unit> u) {
    Unit* p = u.get();
    if (unit >= 0 && unit < kDirectUnits) {
      if (direct.empty()) direct.resize(kDirectUnits);
      direct[static_cast<std::size_t>(unit)] = std::move(u);
    } else {
      other[unit] = std::move(u);
    }
    p->open_slot = open.size();
    open.push_back(p);
    return *p;
  }

  void erase(Unit& u) {
    std::size_t slot = u.open_slot;
    open[slot] = open.back();
    open[slot]->open_slot = slot;
    open.pop_back();
    if (u.has_id) {
      auto it = files.find(u.id);
      if (it != files.end()) {
        (u.can_write ? it->second.writers : it->second.readers) -= 1;
        if (it->second.readers == 0 && it->second.writers == 0) files.erase(it);
      }
    }
    int unit = u.number;
    if (unit >= 0 && unit < kDirectUnits) {
      direct[static_cast<std::size_t>(unit)].reset();
    } else {
      other.erase(unit);
    }
  }

  // The same file on two units, one of them writing: the two would overwrite each other.
  bool may_share(const FileId& id, bool read_only) const {
    auto it = files.find(id);
    if (it == files.end()) return true;
    return it->second.writers == 0 && (read_only || it->second.readers == 0);
  }

  // Thousands of units may be open at once: allow as many descriptors as the system permits.
  void raise_limit() {
    if (limit_raised) return;
    limit_raised = true;
    struct rlimit rl;
    if (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
      rl.rlim_cur = rl.rlim_max;
      ::setrlimit(RLIMIT_NOFILE, &rl);
    }
  }
};

Table& table() {
  static Table t;
  return t;
}

std::string unit_label(int unit) {
  if (unit == CONSOLE) return "the console";
  return "unit " + std::to_string(unit);
}

// The unit for a write, or a stop naming the unit when it cannot take one.
Unit& writable(int unit, bool binary) {
  Unit* u = table().find(unit);
  if (u == nullptr) {
    const auto failed = g_failed_open.find(unit);
    stop("Cannot write to " + unit_label(unit) + ": " +
         (failed != g_failed_open.end() ? failed->second : std::string("no file is open on it")));
  }
  if (!u->can_write) {
    stop("Cannot write to " + unit_label(unit) + ": file \"" + u->path + "\" is open for reading only");
  }
  if (u->binary != binary && !u->console) {
    stop("Cannot write to " + unit_label(unit) + ": file \"" + u->path + "\" is open as a " +
         (u->binary ? "binary" : "text") + " file");
  }
  return *u;
}

// The unit for a read, or null when it cannot be read in that form.
Unit* readable(int unit, bool binary) {
  Unit* u = table().find(unit);
  if (u == nullptr || u->console || !u->can_read || u->binary != binary) return nullptr;
  leave_writing(*u);
  return u;
}

void ensure_read_capacity(Unit& u, std::size_t need) {
  if (u.rcap >= need) return;
  std::size_t cap = u.rcap == 0 ? kReadChunk : u.rcap;
  while (cap < need) cap *= 2;
  auto nb = std::make_unique<char[]>(cap);
  if (u.rlen > 0) std::memcpy(nb.get(), u.rbuf.get(), u.rlen);
  u.rbuf = std::move(nb);
  u.rcap = cap;
}

// Makes rbuf start at or before pos and hold pos; afterwards pos - roff <= rlen.
void align_buffer(Unit& u) {
  if (u.pos < u.roff || u.pos > u.roff + static_cast<long long>(u.rlen)) {
    u.roff = u.pos;
    u.rlen = 0;
  }
}

// Reads more bytes after the buffered ones, keeping those from `keep_from` (a file offset
// inside the buffer) on. Returns the number of bytes added, 0 at end of file, -errno on error.
long long refill(Unit& u, long long keep_from) {
  std::size_t drop = static_cast<std::size_t>(keep_from - u.roff);
  if (drop > 0) {
    std::memmove(u.rbuf.get(), u.rbuf.get() + drop, u.rlen - drop);
    u.rlen -= drop;
    u.roff = keep_from;
  }
  ensure_read_capacity(u, u.rlen + kReadChunk);
  ssize_t k = read_at(u.fd, u.rbuf.get() + u.rlen, u.rcap - u.rlen, u.roff + static_cast<long long>(u.rlen));
  if (k < 0) return -static_cast<long long>(errno);
  u.rlen += static_cast<std::size_t>(k);
  return k;
}

// Offset of the last LF before `from`, or -1 when there is none.
long long last_newline_before(Unit& u, long long from) {
  long long hi = from;
  std::unique_ptr<char[]> chunk;
  while (hi > 0) {
    if (hi > u.roff && hi <= u.roff + static_cast<long long>(u.rlen)) {
      const void* p = ::memrchr(u.rbuf.get(), '\n', static_cast<std::size_t>(hi - u.roff));
      if (p != nullptr) return u.roff + (static_cast<const char*>(p) - u.rbuf.get());
      hi = u.roff;
      continue;
    }
    long long lo = hi > static_cast<long long>(kReadChunk) ? hi - static_cast<long long>(kReadChunk) : 0;
    if (!chunk) chunk = std::make_unique<char[]>(kReadChunk);
    ssize_t k = read_at(u.fd, chunk.get(), static_cast<std::size_t>(hi - lo), lo);
    if (k <= 0) return -1;
    const void* p = ::memrchr(chunk.get(), '\n', static_cast<std::size_t>(k));
    if (p != nullptr) return lo + (static_cast<const char*>(p) - chunk.get());
    hi = lo;
  }
  return -1;
}

// What a path that is not a regular file names, for messages.
const char* kind_of_file(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

int open_flags(const OpenOptions& opt, bool missing) {
  int flags = O_CLOEXEC;
  // A file opened for reading only is never created nor emptied by the open.
  if (opt.action == Action::Read) return flags | O_RDONLY;
  switch (opt.action) {
    case Action::Read: flags |= O_RDONLY; break;
    case Action::Write: flags |= O_WRONLY; break;
    case Action::ReadWrite: flags |= O_RDWR; break;
  }
  switch (opt.status) {
    case Status::Old: break;
    case Status::New: flags |= O_CREAT | O_EXCL; break;
    case Status::Replace: flags |= O_CREAT | O_TRUNC; break;
    case Status::Unknown:
      if (missing) flags |= O_CREAT;
      break;
    case Status::Scratch: break;
  }
  return flags;
}

int open_scratch(std::string& path) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  std::string templ = (dir / "plov_scratch_XXXXXX").string();
  int fd = ::mkstemp(templ.data());
  if (fd < 0) return -1;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  ::unlink(templ.c_str());  // gone when closed
  path = templ;
  return fd;
}

}  // namespace

namespace {
int open_unit_on(int unit, const std::string& path, const OpenOptions& opt);
}  // namespace

int open_unit(int unit, const std::string& path, const OpenOptions& opt) {
  if (unit == DIAGNOSTICS_UNIT) reset_note_counts();
  const int rc = open_unit_on(unit, path, opt);
  if (rc != 0 && opt.action != Action::Read && unit != CONSOLE) {
    g_failed_open[unit] = "\"" + path + "\" could not be opened (" + std::strerror(rc) + ")";
  } else if (!g_failed_open.empty()) {
    g_failed_open.erase(unit);
  }
  return rc;
}

namespace {

int open_unit_on(int unit, const std::string& path, const OpenOptions& opt) {
  Table& t = table();
  if (unit == CONSOLE) return EBADF;
#ifdef PLOV_BOUNDS_CHECK
  // Two files sharing a unit by mistake would lose one of them silently: test builds stop.
  if (const Unit* held = t.find(unit); held && held->path != path) {
    stop("unit " + std::to_string(unit) + " asked to open \"" + path + "\" while \"" + held->path +
         "\" is still open on it");
  }
#endif
  close_unit(unit);
  t.raise_limit();

  auto u = std::make_unique<Unit>();
  u->number = unit;
  u->binary = opt.form == Form::Binary;
  u->records_on_own_lines = opt.records_on_own_lines;
  int fd;
  if (opt.status == Status::Scratch) {
    fd = open_scratch(u->path);
    if (fd < 0) return errno;
    u->can_read = u->can_write = true;
  } else {
    if (path.empty()) return ENOENT;
    struct stat st;
    bool missing = ::stat(path.c_str(), &st) != 0;
    // An input is read only from a regular file: the open of a named pipe waits for a writer
    // that may never come, and a device (/dev/urandom, /dev/zero) is a stream without end.
    if (!missing && opt.action == Action::Read && !S_ISREG(st.st_mode)) {
      stop("\"" + path + "\" is " + kind_of_file(st.st_mode) + ", not a regular file; inputs are read from regular "
           "files only");
    }
    if (!missing && S_ISDIR(st.st_mode)) return EISDIR;
    if (!missing && opt.status == Status::New) return EEXIST;
    if (!missing && S_ISREG(st.st_mode) && !t.may_share(FileId{st.st_dev, st.st_ino}, opt.action == Action::Read)) {
      return EBUSY;  // checked before the open, which may empty the file
    }
    int flags = open_flags(opt, missing);
    fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS) && opt.action == Action::ReadWrite && !missing &&
        (opt.status == Status::Old || opt.status == Status::Unknown)) {
      // A file that may only be read is still opened when the action was left open.
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) {
        u->can_read = true;
        u->can_write = false;
      }
    } else if (fd >= 0) {
      u->can_read = opt.action != Action::Write;
      u->can_write = opt.action != Action::Read;
    }
    if (fd < 0) return errno;
    u->path = path;
    if (opt.action != Action::Read && g_written_set.insert(path).second) g_written_files.push_back(path);
  }
  u->fd = fd;

  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return err;
  }
  u->regular = S_ISREG(st.st_mode);
  if (u->regular) {
    FileId id{st.st_dev, st.st_ino};
    if (!t.may_share(id, !u->can_write)) {
      ::close(fd);
      return EBUSY;
    }
    FileUsers& users = t.files[id];
    (u->can_write ? users.writers : users.readers) += 1;
    u->has_id = true;
    u->id = id;
    if (opt.append) u->pos = st.st_size;
  }
  u->roff = u->pos;
  if (!u->can_write && !u->path.empty()) g_last_input = u->path;
  t.insert(unit, std::move(u));
  return 0;
}

}  // namespace

// The note on the record read last is written: the unit reads on past that record.
void write_record_note(Unit& u) {
  if (u.record_note.empty()) return;
  const std::string text = std::move(u.record_note);
  u.record_note.clear();
  // The values of the record are all read: the ones after them are passed over as the note says.
  note(NoteEffect::informs, text);
}

void close_unit(int unit, bool delete_file) {
  Table& t = table();
  Unit* u = t.find(unit);
  if (u == nullptr) return;
  write_record_note(*u);
  if (u->console) {
    std::fflush(stdout);
    return;
  }
  leave_writing(*u);
  ::close(u->fd);
  if (delete_file && !u->path.empty()) ::unlink(u->path.c_str());
  t.erase(*u);
}

void close_all_units() {
  Table& t = table();
  for (Unit* u : t.open) write_record_note(*u);  // while the diagnostics file is still open
  while (!t.open.empty()) close_unit(t.open.back()->number);
  std::fflush(stdout);
}

void flush_unit(int unit) {
  Unit* u = table().find(unit);
  if (u == nullptr) return;
  if (u->console) {
    std::fflush(stdout);
    return;
  }
  flush_writes(*u);
}

void flush_all_units() {
  for (Unit* u : table().open) flush_writes(*u);
  std::fflush(stdout);
}

void rewind_unit(int unit) {
  Unit* u = table().find(unit);
  if (u == nullptr || u->console) return;
  leave_writing(*u);
  u->record_note.clear();  // the record is read again
  u->pos = 0;
  u->nrec = 0;
  u->at_end = false;
}

void backspace_unit(int unit) {
  Unit* u = table().find(unit);
  if (u == nullptr || u->console || u->binary) return;
  leave_writing(*u);
  u->record_note.clear();  // the record is read again
  if (u->at_end) {  // step back over the end of the file only
    u->at_end = false;
    return;
  }
  if (u->pos <= 0) return;
  long long nl = last_newline_before(*u, u->pos);
  if (nl == u->pos - 1) nl = last_newline_before(*u, u->pos - 1);  // the record's own line end
  u->pos = nl + 1;
  if (u->nrec > 0) --u->nrec;
}

bool unit_is_open(int unit) { return table().find(unit) != nullptr; }

void note_on_record_read(int unit, std::string message) {
  Unit* u = table().find(unit);
  if (u != nullptr) u->record_note = std::move(message);
}

bool unit_records_on_own_lines(int unit) {
  const Unit* u = table().find(unit);
  return u != nullptr && u->records_on_own_lines;
}

bool unit_is_binary_output(int unit) {
  const Unit* u = table().find(unit);
  return u != nullptr && !u->console && u->binary && u->can_write;
}

bool file_exists(const std::string& path) {
  // Whatever holds the name counts: an input named by a folder, a pipe or a device is not taken
  // for a missing one, and its open says what it is.
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::string unit_file_name(int unit) {
  Unit* u = table().find(unit);
  return u == nullptr ? std::string() : u->path;
}

long unit_line_number(int unit) {
  Unit* u = table().find(unit);
  return u == nullptr ? 0 : static_cast<long>(u->nrec);
}

namespace {

// A record longer than any input line holds: the file is not text, or an endless stream (a
// device, a pipe that never ends its line) that would otherwise fill the memory. Stops the run
// naming the file and the line; later reads of the unit meet the end of the file, so that a read
// statement ending while the stop unwinds takes nothing more.
[[noreturn]] void record_too_long(Unit& u) {
  u.at_end = true;
  u.rbuf.reset();
  u.rcap = 0;
  u.rlen = 0;
  u.roff = u.pos;
  stop(u.path + " line " + std::to_string(u.nrec + 1) + ": the line is longer than " +
       std::to_string(kMaxRecordBytes) + " characters, far beyond any input line; is \"" + u.path +
       "\" a text file?");
}

}  // namespace

int read_line(int unit, std::string& line) {
  poll_interrupt_outside_days();
  Unit* up = readable(unit, false);
  if (up == nullptr) return EBADF;
  Unit& u = *up;
  write_record_note(u);
  if (u.at_end) return -1;
  align_buffer(u);
  ensure_read_capacity(u, kReadChunk);
  std::size_t scanned = 0;  // bytes after pos already searched for LF
  // A byte-order mark that an editor writes in front of a file's first line is not part of
  // the record: it is dropped whenever the first line is read (also after a rewind).
  const bool first_record = u.pos == 0;
  auto drop_byte_order_mark = [&] {
    if (first_record && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  };
  for (;;) {
    std::size_t start = static_cast<std::size_t>(u.pos - u.roff);
    const char* b = u.rbuf.get() + start;
    std::size_t avail = u.rlen - start;
    const void* nl = scanned < avail ? std::memchr(b + scanned, '\n', avail - scanned) : nullptr;
    if (nl != nullptr) {
      std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - b);
      if (n > kMaxRecordBytes) record_too_long(u);
      u.pos += static_cast<long long>(n) + 1;
      if (n > 0 && b[n - 1] == '\r') --n;
      line.assign(b, n);
      drop_byte_order_mark();
      ++u.nrec;
      note_record_read(u);
      return 0;
    }
    scanned = avail;
    if (scanned > kMaxRecordBytes) record_too_long(u);
    long long k = refill(u, u.pos);
    if (k < 0) return static_cast<int>(-k);
    if (k == 0) {
      start = static_cast<std::size_t>(u.pos - u.roff);
      avail = u.rlen - start;
      if (avail == 0) {
        u.at_end = true;
        note_end_read(u);
        return -1;
      }
      // A last record without its line end.
      if (avail > kMaxRecordBytes) record_too_long(u);
      b = u.rbuf.get() + start;
      u.pos += static_cast<long long>(avail);
      if (b[avail - 1] == '\r') --avail;
      line.assign(b, avail);
      drop_byte_order_mark();
      ++u.nrec;
      note_record_read(u);
      return 0;
    }
  }
}

void write_line(int unit, std::string_view line) {
  std::string& r = record_buffer(unit);
  r.append(line);
  end_record(unit);
}

std::string& record_buffer(int unit) { return writable(unit, false).rec; }

void end_record(int unit) {
  Unit& u = writable(unit, false);
  u.rec.push_back('\n');
  note_record_written(u);
  if (g_nonfinite_reals_pending != 0) note_nonfinite_record(u);
  if (u.console) {
    std::fwrite(u.rec.data(), 1, u.rec.size(), stdout);
    std::fflush(stdout);
    u.rec.clear();
    return;
  }
  enter_writing(u);
  u.wbuf.append(u.rec);
  u.pos += static_cast<long long>(u.rec.size());
  ++u.nrec;
  u.rec.clear();
  if (u.wbuf.size() >= kFlushAt) flush_writes(u);
}

void end_record_with(int unit, std::string_view tail) {
  Unit& u = writable(unit, false);
  // The record straight into the write buffer when nothing is pending in the unit's record
  // buffer and no one keeps the unit's records as messages; else through the record buffer.
  if (!u.rec.empty() || u.console || (g_message_unit != 0 && u.number == g_message_unit)) {
    u.rec.append(tail);
    return end_record(unit);
  }
  if (g_nonfinite_reals_pending != 0) note_nonfinite_record(u);
  enter_writing(u);
  u.wbuf.append(tail);
  u.wbuf.push_back('\n');
  u.pos += static_cast<long long>(tail.size()) + 1;
  ++u.nrec;
  if (u.wbuf.size() >= kFlushAt) flush_writes(u);
}

void watch_messages(int unit) { g_message_unit = unit; }

std::string last_record_read_place() {
  if (g_last_read.path.empty()) return {};
  // After a read that met the end of the file: the file, and where it ends.
  if (g_last_read.at_end) {
    return "\"" + g_last_read.path + "\"" +
           (g_last_read.line == 0 ? std::string(", which is empty")
                                  : ", at its end after line " + std::to_string(g_last_read.line));
  }
  return "\"" + g_last_read.path + "\" line " + std::to_string(g_last_read.line);
}

std::vector<std::string> messages_since_last_read() {
  std::vector<std::string> out;
  const std::size_t n = g_message_count < kMessagesKept ? g_message_count : kMessagesKept;
  for (std::size_t k = g_message_count - n; k < g_message_count; ++k) out.push_back(g_messages[k % kMessagesKept]);
  return out;
}

void write_bytes(int unit, const void* data, std::size_t n) {
  Unit& u = writable(unit, true);
  if (u.console) {
    std::fwrite(data, 1, n, stdout);
    return;
  }
  enter_writing(u);
  u.wbuf.append(static_cast<const char*>(data), n);
  u.pos += static_cast<long long>(n);
  if (u.wbuf.size() >= kFlushAt) flush_writes(u);
}

int read_bytes(int unit, void* data, std::size_t n) {
  Unit* up = readable(unit, true);
  if (up == nullptr) return EBADF;
  Unit& u = *up;
  char* out = static_cast<char*>(data);
  align_buffer(u);
  ensure_read_capacity(u, kReadChunk);
  for (;;) {
    std::size_t start = static_cast<std::size_t>(u.pos - u.roff);
    std::size_t avail = u.rlen - start;
    if (avail >= n) {
      std::memcpy(out, u.rbuf.get() + start, n);
      u.pos += static_cast<long long>(n);
      return 0;
    }
    long long k = refill(u, u.pos);
    if (k < 0) return static_cast<int>(-k);
    if (k == 0) {
      // Too little left: the rest is passed over and the end of the file reported.
      u.pos += static_cast<long long>(avail);
      u.at_end = true;
      return -1;
    }
  }
}

bool unit_is_writable(int unit) {
  Unit* u = table().find(unit);
  return u != nullptr && u->can_write && (u->console || !u->binary);
}

bool any_write_failed() { return g_write_failed; }

std::string first_write_failure() { return g_first_write_failure; }

void stop_if_write_failed(std::string_view when) {
  if (!g_write_failed) return;
  // Simulating on would only lose more output: the run ends here, the outputs holding what was
  // written before the failure.
  stop(std::string(when) + ": the output file " + g_first_write_failure +
       " could no longer be written; the run stops, its outputs holding what was written before");
}

const std::string& last_input_opened() { return g_last_input; }

void release_read_buffers() {
  for (Unit* u : table().open) {
    u->rbuf.reset();
    u->rcap = 0;
    u->rlen = 0;
    u->roff = u->pos;
  }
}

std::string first_nonfinite_record() { return g_first_nonfinite; }

const std::vector<std::string>& files_opened_for_writing() { return g_written_files; }
void mark_file_listed(std::string_view name) { g_listed_files.emplace(name); }
bool file_is_listed(std::string_view name) { return g_listed_files.find(name) != g_listed_files.end(); }

void reset_units() {
  close_all_units();
  reset_note_counts();
  g_nonfinite_reals_pending = 0;
  g_first_nonfinite.clear();
  g_write_failed = false;
  g_first_write_failure.clear();
  g_last_input.clear();
  g_last_read = LastRead{};
  g_failed_open.clear();
  g_written_files.clear();
  g_written_set.clear();
  g_listed_files.clear();
  g_message_unit = 0;
  g_message_count = 0;
}

}  // namespace plat
