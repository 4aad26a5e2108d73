// Shared set-up of the fuzz targets: a private temporary folder made the current folder, and the
// console sent to /dev/null so that the messages of stopped runs do not slow the fuzzer down
// (libFuzzer reports on standard error, which stays open).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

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

}  // namespace fuzz_support
