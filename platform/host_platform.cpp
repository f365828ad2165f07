#include "platform/host_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/arguments.h"
#include "platform/block_writer.h"
#include "platform/buffer.h"
#include "platform/file_names.h"
#include "platform/text_reader.h"
#include "platform/write_all.h"

namespace dos {

namespace {

constexpr size_t kWriteBuffer = 32 * 1024;
// A unit writes this much of the text too big for its buffer itself before
// it hands the rest to the block writer: a run whose output stays below it
// starts no thread.
constexpr size_t kWrittenHere = 2 * 1024 * 1024;

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  long fill(char* buf, size_t capacity) override {
    ssize_t n;
    do {
      n = ::read(fd_, buf, capacity);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
  }

 private:
  int fd_;
};

// The name an existing file is read by: the exact name, else the one entry
// of its folder that matches without regard to case; "" when there is none.
std::string resolve_for_reading(const char* name) {
  struct stat st;
  if (stat(name, &st) == 0 || errno != ENOENT) return name;
  SplitName split = split_name(name);
  DIR* dir = opendir(split.folder.empty() ? "." : split.folder.c_str());
  if (dir == nullptr) return "";
  std::vector<std::string> entries;
  while (dirent* e = readdir(dir)) entries.emplace_back(e->d_name);
  closedir(dir);
  int pick = pick_case_match(entries, split.base);
  return pick < 0 ? "" : split.folder + entries[pick];
}

// Opens an existing file for reading (resolve_for_reading). Folders are
// refused.
int open_for_reading(const char* name) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    const std::string resolved = resolve_for_reading(name);
    if (resolved.empty()) return -1;
    fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A standard descriptor that was closed is held by one that fails every
// read and write on it (/dev/null opened the other way), so that the unit
// reports its failure and no file opened later takes its number: console
// text must never land in the module. Called for 0, 1 and 2 in turn, so the
// open takes the number just found free. True when it was closed.
bool hold_closed_descriptor(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  return ::open("/dev/null", (fd == kStdin ? O_WRONLY : O_RDONLY) | O_CLOEXEC) == fd;
}

}  // namespace

struct HostPlatform::Unit {
  int fd = -1;
  bool owns_fd = false;  // units 0 to 2 leave their descriptors open
  bool terminal = false;
  // Reading units:
  std::unique_ptr<FdSource> source;
  std::unique_ptr<TextReader> reader;
  // Writing units:
  bool writes = false;
  std::atomic<bool> failed{false};  // set by the block writer too
  Buffer out;
  size_t out_len = 0;
  size_t written_here = 0;  // of the text too big for the buffer
};

// Writes a unit's buffered text in the caller, after all text handed to the
// block writer, so that everything reaches the files in the order written.
// False once a write on the unit failed.
bool HostPlatform::write_now(Unit& u) {
  writer_->drain();
  if (u.failed) return false;
  if (u.out_len == 0) return true;
  size_t n = u.out_len;
  u.out_len = 0;
  if (!write_all(u.fd, u.out.data(), n)) u.failed = true;
  return !u.failed;
}

HostPlatform::HostPlatform(int argc, char** argv) : writer_(std::make_unique<BlockWriter>()) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &pipe_action_);
  for (int i = 0; i < argc; ++i) args_.emplace_back(argv[i] ? argv[i] : "");
  for (int fd = 0; fd < 3; ++fd) {
    auto u = std::make_unique<Unit>();
    u->fd = fd;
    u->owns_fd = hold_closed_descriptor(fd);
    u->terminal = isatty(fd) == 1;
    if (fd == kStdin) {
      u->source = std::make_unique<FdSource>(fd);
      u->reader = std::make_unique<TextReader>(*u->source);
    } else {
      u->writes = true;
      u->out = Buffer(kWriteBuffer);
    }
    units_.push_back(std::move(u));
  }
}

HostPlatform::~HostPlatform() {
  flush_all();
  for (auto& u : units_) {
    if (u && u->owns_fd) ::close(u->fd);
  }
  sigaction(SIGPIPE, &pipe_action_, nullptr);
}

bool HostPlatform::flush_all() {
  bool ok = true;
  for (auto& u : units_) {
    if (u && u->writes && !write_now(*u)) ok = false;
  }
  return ok;
}

HostPlatform::Unit* HostPlatform::unit_at(int unit) const {
  if (unit < 0 || static_cast<size_t>(unit) >= units_.size()) return nullptr;
  return units_[unit].get();
}

HostPlatform::Unit* HostPlatform::writer_at(int unit) const {
  Unit* u = unit_at(unit);
  return (u && u->writes) ? u : nullptr;
}

int HostPlatform::add_unit(std::unique_ptr<Unit> u) {
  // Like DOS, the lowest free unit number is reused.
  size_t slot = 3;
  while (slot < units_.size() && units_[slot]) ++slot;
  if (slot == units_.size()) units_.emplace_back();
  units_[slot] = std::move(u);
  return static_cast<int>(slot);
}

FileKind HostPlatform::file_kind(const char* name) {
  if (name == nullptr) return FileKind::kNone;
  const std::string resolved = resolve_for_reading(name);
  struct stat st;
  if (resolved.empty() || stat(resolved.c_str(), &st) != 0) return FileKind::kNone;
  return S_ISREG(st.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

int HostPlatform::open(const char* name, char mode) {
  if (name == nullptr) return 0;
  auto u = std::make_unique<Unit>();
  if (mode == 'r') {
    u->fd = open_for_reading(name);
    if (u->fd < 0) return 0;
    u->source = std::make_unique<FdSource>(u->fd);
    u->reader = std::make_unique<TextReader>(*u->source);
  } else if (mode == 'w') {
    u->fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (u->fd < 0) return 0;
    u->writes = true;
    u->out = Buffer(kWriteBuffer);
  } else {
    return 0;
  }
  u->owns_fd = true;
  u->terminal = isatty(u->fd) == 1;
  return add_unit(std::move(u));
}

bool HostPlatform::close(int unit) {
  Unit* u = unit_at(unit);
  if (u == nullptr) return true;
  if (unit < 3) return !u->writes || write_now(*u);
  bool ok = !u->writes || write_now(*u);
  // A file system may report a failed write only when the file is closed.
  if (::close(u->fd) != 0 && u->writes) ok = false;
  units_[unit].reset();
  return ok;
}

void HostPlatform::prepare_read(Unit& u) {
  if (!u.terminal) return;
  flush(kStdout);
  flush(kConsole);
  keyboard_.suspend();
  quiet_polls_ = 0;  // the next poll takes the terminal back at once
}

int HostPlatform::read_line(int unit, char* buf, int size) {
  if (size < 1) return 0;
  if (unit == kConsole) {
    return read_console_line(buf, size);
  }
  Unit* u = unit_at(unit);
  if (u == nullptr || !u->reader) {
    buf[0] = 0;
    return 0;
  }
  prepare_read(*u);
  return u->reader->read_line(buf, size);
}

bool HostPlatform::read_failed(int unit) {
  Unit* u = unit_at(unit);
  return u != nullptr && u->reader && u->reader->failed();
}

// A buffer is written when the next text does not fit in it, and text too
// big for a buffer goes on its own after it: units that share one file
// (standard output and standard error sent to one place) show their text in
// the same pieces from run to run.
int HostPlatform::write_char(int unit, int c) {
  Unit* u = writer_at(unit);
  if (u == nullptr || u->failed) return -1;
  if (u->out_len == u->out.size() && !write_now(*u)) return -1;
  u->out[u->out_len++] = static_cast<char>(c);
  if (u->terminal && c == '\n' && !write_now(*u)) return -1;
  return c & 0xFF;
}

bool HostPlatform::write_bytes(int unit, const char* data, size_t n) {
  Unit* u = writer_at(unit);
  if (u == nullptr || u->failed) return false;
  if (u->out_len + n > u->out.size()) {
    if (!write_now(*u)) return false;
    if (n >= u->out.size()) {
      if (u->terminal || u->written_here < kWrittenHere) {
        u->written_here += n;
        if (!write_all(u->fd, data, n)) u->failed = true;
      } else {
        writer_->hand_over(u->fd, data, n, &u->failed);
      }
      return !u->failed;
    }
  }
  std::memcpy(u->out.data() + u->out_len, data, n);
  u->out_len += n;
  if (u->terminal && std::memchr(data, '\n', n) != nullptr) return write_now(*u);
  return true;
}

bool HostPlatform::flush(int unit) {
  Unit* u = writer_at(unit);
  return u != nullptr && write_now(*u);
}

bool HostPlatform::is_console(int unit) {
  Unit* u = unit_at(unit);
  return u != nullptr && u->terminal;
}

// The keyboard looks at the terminal only every so many polls; the polls in
// between are left to poll_key_cheaply, without a virtual call.
int HostPlatform::poll_key() {
  int key = keyboard_.poll();
  quiet_polls_ = keyboard_.take_quiet_polls();
  if (keyboard_.absent()) keys_possible_ = false;
  return key;
}

int HostPlatform::read_key() {
  flush(kStdout);
  flush(kConsole);
  return keyboard_.read();
}

bool HostPlatform::argument(int index, char* buf, int size) {
  return copy_argument(args_, index, buf, size);
}

int HostPlatform::argument_count() { return static_cast<int>(args_.size()); }

bool HostPlatform::environment(const char* name, std::string* value) {
  const char* text = std::getenv(name);
  if (text == nullptr) return false;
  *value = text;
  return true;
}

std::string HostPlatform::program_folder() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

}  // namespace dos
