// Shared set-up of the fuzz targets: a private temporary folder made the current folder, and the
// console sent to /dev/null so that the messages of stopped runs do not slow the fuzzer down
// (libFuzzer reports on standard error, which stays open).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// libFuzzer's own mutation, for the custom mutators below.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace fuzz_support {

// Creates a fresh folder under the system's temporary folder (or $PLOV_FUZZ_TMP), makes it the
// current folder and returns its path. Each process gets its own; it is removed when the process
// exits normally (a crashed process leaves it for inspection).
inline std::filesystem::path& private_folder() {
  static std::filesystem::path dir;
  return dir;
}

inline std::filesystem::path enter_private_folder(const char* tag) {
  namespace fs = std::filesystem;
  const char* base = std::getenv("PLOV_FUZZ_TMP");
  fs::path root = base ? fs::path(base) : fs::temp_directory_path();
  fs::path dir = root / (std::string("plov_fuzz_") + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::current_path(dir);
  private_folder() = dir;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(private_folder(), ec);
  });
  return dir;
}

// Standard output to /dev/null.
inline void silence_console() {
  std::fflush(stdout);
  int fd = ::open("/dev/null", O_WRONLY);
  if (fd >= 0) {
    ::dup2(fd, 1);
    ::close(fd);
  }
}

inline void write_file(const std::filesystem::path& path, std::string_view text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Values no input may hold as a number (not-a-number and infinities in the spellings a C++
// conversion takes) and fractions outside 0..1 (negative ones, and ones that make a sum exceed
// the whole), and magnitudes far beyond any quantity of a watershed that still convert.
inline constexpr const char* bad_numbers[] = {"nan",  "NaN",  "-nan",    "inf",  "-inf", "+Inf",       "Infinity",
                                              "1e39", "-0.5", "-1.0",    "-0.0001", "1.5", "2.0",      "1.0001",
                                              "1e20", "-1e20", "4294967296"};

// True for a number of the text that is above 0 (not signed negative, with a digit other than 0).
inline bool is_positive_number(const uint8_t* text, size_t len) {
  if (len == 0 || text[0] == '-') return false;
  for (size_t i = 0; i < len; ++i)
    if (text[i] >= '1' && text[i] <= '9') return true;
  return false;
}

// One mutation in three changes a number of the text (after its first `keep` bytes): a
// positive quantity becomes 0, or its negative, or one of the bad numbers, each by turns; any
// other number becomes a bad number. The other mutations, and texts without a number, are
// libFuzzer's own.
inline size_t mutate_with_bad_numbers(uint8_t* data, size_t size, size_t max_size, unsigned seed, size_t keep) {
  if (seed % 3 == 0 && size > keep) {
    auto numeric = [](uint8_t c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'; };
    std::vector<std::pair<size_t, size_t>> numbers;  // start and length of each number
    for (size_t i = keep; i < size;) {
      if (numeric(data[i]) && (i == keep || data[i - 1] == ' ' || data[i - 1] == '\t' || data[i - 1] == ',' ||
                               data[i - 1] == '\n')) {
        size_t j = i;
        while (j < size && numeric(data[j])) ++j;
        numbers.emplace_back(i, j - i);
        i = j;
      } else {
        ++i;
      }
    }
    if (!numbers.empty()) {
      const auto [at, len] = numbers[(seed / 3) % numbers.size()];
      std::string bad = bad_numbers[(seed / 7) % (sizeof bad_numbers / sizeof bad_numbers[0])];
      if (is_positive_number(data + at, len)) {
        const unsigned turn = (seed / 5) % 3;
        if (turn == 0) bad = "0";
        if (turn == 1) {
          const size_t sign = data[at] == '+' ? 1 : 0;
          bad = "-" + std::string(reinterpret_cast<const char*>(data + at + sign), len - sign);
        }
      }
      const size_t n = bad.size();
      if (size - len + n <= max_size) {
        std::memmove(data + at + n, data + at + len, size - at - len);
        std::memcpy(data + at, bad.data(), n);
        return size - len + n;
      }
    }
  }
  return LLVMFuzzerMutate(data, size, max_size);
}

}  // namespace fuzz_support
