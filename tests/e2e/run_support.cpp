#include "e2e/run_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace e2e {

namespace {

fs::path fresh_temp_dir() {
  static std::atomic<int> counter{0};
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    fs::path p = base / ("plov_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    if (fs::create_directory(p)) return p;
  }
  throw std::runtime_error("cannot create a temporary project folder");
}

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ProjectRun::ProjectRun(const std::string& project) : dir_(fresh_temp_dir()) {
  const fs::path src = fs::path(PLOV_SOURCE_DIR) / project;
  fs::copy(src, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

ProjectRun::~ProjectRun() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void ProjectRun::write_file(const std::string& name, const std::string& text) const {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out << text;
}

void ProjectRun::remove_file(const std::string& name) const { fs::remove(dir_ / name); }

int ProjectRun::run() {
  // The program and its folder are fixed paths: nothing from the project enters the command.
  const fs::path console_file = dir_.parent_path() / (dir_.filename().string() + ".console");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int fd = ::open(console_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::chdir(dir_.c_str()) != 0) ::_exit(126);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    char* const argv[] = {const_cast<char*>(PLOV_BINARY), nullptr};
    ::execv(PLOV_BINARY, argv);
    ::_exit(127);
  }
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  console_ = read_all(console_file);
  std::error_code ec;
  fs::remove(console_file, ec);
  return status_;
}

bool ProjectRun::has_file(const std::string& name) const { return fs::exists(dir_ / name); }

std::string ProjectRun::file(const std::string& name) const { return read_all(dir_ / name); }

int count_lines_starting(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) ++n;
  }
  return n;
}

}  // namespace e2e
