#include "runner/machine/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace runner {

namespace {

constexpr int kOpenFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
constexpr int kAccessFlags[3] = {O_RDONLY, O_WRONLY, O_RDWR};
constexpr uint32_t kLargestPosition = 0xFFFFFFFF;

// The character DOS refuses in a name (beside control characters).
bool is_forbidden(unsigned char c) {
  return c < 0x20 || std::strchr(" \"*+,./:;<=>?[\\]|", c) != nullptr;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "NAME.EXT" (or "NAME") of a directory form.
std::string dos_name(const char form[11]) {
  std::string name(form, 8);
  name.erase(name.find_last_not_of(' ') + 1);
  std::string ext(form + 8, 3);
  ext.erase(ext.find_last_not_of(' ') + 1);
  return ext.empty() ? name : name + "." + ext;
}

// DOS devices answer to their name in every folder, whatever the extension.
bool is_device(const char form[11]) {
  static const char* const kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                         "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  std::string name(form, 8);
  name.erase(name.find_last_not_of(' ') + 1);
  for (const char* device : kDevices) {
    if (name == device) return true;
  }
  return false;
}

// A host entry is on the drive only under a name that is already a DOS
// name in some letter case: "notes.txt" is NOTES.TXT, "notes.text" and
// "a.b.c" are not there at all.
bool host_form(const char* host, char form[11]) {
  if (!dos_directory_form(host, false, form) || is_device(form)) return false;
  std::string name = dos_name(form);
  if (name.size() != std::strlen(host)) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (upper(host[i]) != name[i]) return false;
  }
  return true;
}

struct HostEntry {
  char form[11];
  std::string host;
  bool exact;  // the host name is the DOS name itself, in upper case
  // Between names that differ only in case the upper-case one (what the
  // drive creates) is the file, then the first in byte order.
  bool operator<(const HostEntry& other) const {
    int order = std::memcmp(form, other.form, 11);
    if (order != 0) return order < 0;
    if (exact != other.exact) return exact;
    return host < other.host;
  }
};

// Calls `visit` with each visible entry of a folder, in the host's order,
// and counts every entry read, visible or not, in `*scanned`.
template <typename Visit>
void scan_folder(int folder, uint64_t* scanned, Visit visit) {
  int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  while (dirent* d = readdir(dir)) {
    ++*scanned;
    HostEntry e;
    if (!host_form(d->d_name, e.form)) continue;
    e.host = d->d_name;
    e.exact = e.host == dos_name(e.form);
    visit(std::move(e));
  }
  closedir(dir);
}

// The visible entries of a folder, one per DOS name, in name order.
std::vector<HostEntry> list_folder(int folder, uint64_t* scanned) {
  std::vector<HostEntry> entries;
  scan_folder(folder, scanned, [&](HostEntry e) { entries.push_back(std::move(e)); });
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const HostEntry& a, const HostEntry& b) {
                              return std::memcmp(a.form, b.form, 11) == 0;
                            }),
                entries.end());
  return entries;
}

// The host name of the entry `form` names in `folder`, matched without
// regard to case (the same entry list_folder keeps); false when none.
bool find_entry(int folder, const char form[11], std::string* host, struct stat* info,
                uint64_t* scanned) {
  std::string exact = dos_name(form);
  if (fstatat(folder, exact.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0) {
    *host = exact;
    return true;
  }
  bool found = false;
  HostEntry best;
  scan_folder(folder, scanned, [&](HostEntry e) {
    if (std::memcmp(e.form, form, 11) != 0 || (found && !(e < best))) return;
    best = std::move(e);
    found = true;
  });
  if (!found || fstatat(folder, best.host.c_str(), info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  *host = best.host;
  return true;
}

uint8_t attributes_of(const struct stat& info) {
  uint8_t attributes = S_ISDIR(info.st_mode) ? kAttrDirectory : kAttrArchive;
  if (!(info.st_mode & S_IWUSR)) attributes |= kAttrReadOnly;
  return attributes;
}

uint32_t size_of(const struct stat& info) {
  return static_cast<uint32_t>(std::min<off_t>(info.st_size, kLargestPosition));
}

void put16(uint8_t* at, uint16_t value) {
  at[0] = value & 0xFF;
  at[1] = value >> 8;
}

void put32(uint8_t* at, uint32_t value) {
  put16(at, value & 0xFFFF);
  put16(at + 2, value >> 16);
}

uint16_t get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

uint32_t get32(const uint8_t* at) { return get16(at) | uint32_t{get16(at + 2)} << 16; }

DosResult fail(uint16_t error) {
  DosResult r;
  r.error = error;
  return r;
}

DosResult success(uint32_t value) {
  DosResult r;
  r.value = value;
  return r;
}

}  // namespace

DosStamp dos_stamp(time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  DosStamp stamp;
  if (t.tm_year < 80) return {0, (1 << 5) | 1};
  if (t.tm_year > 207) return {(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};
  stamp.time = static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | std::min(t.tm_sec, 59) / 2);
  stamp.date = static_cast<uint16_t>((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
  return stamp;
}

bool dos_directory_form(const std::string& name, bool wildcards, char form[11]) {
  std::memset(form, ' ', 11);
  int field = 0;  // 0 the name, 1 the extension
  int start[2] = {0, 8}, width[2] = {8, 3};
  int used = 0;
  for (unsigned char c : name) {
    if (c == '.') {
      if (field == 1 || used == 0) return false;
      field = 1;
      used = 0;
      continue;
    }
    if (c == '*' || c == '?') {
      if (!wildcards) return false;
      int end = c == '*' ? width[field] : std::min(used + 1, width[field]);
      for (; used < end; ++used) form[start[field] + used] = '?';
      continue;
    }
    if (is_forbidden(c)) return false;
    if (used < width[field]) form[start[field] + used] = upper(static_cast<char>(c));
    ++used;
  }
  return !(field == 0 && used == 0);
}

bool dos_matches(const char pattern[11], const char name[11]) {
  for (int i = 0; i < 11; ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

// A name resolved inside the drive: the folder that holds its last
// component (an owned descriptor) and that component.
struct DosFiles::Resolved {
  int folder = -1;
  int depth = 0;           // folders between the root and `folder`
  bool is_folder = false;  // the name is the root itself
  bool wild = false;       // the last component has "?" in it
  bool device = false;     // the last component is a device name
  char form[11];
  std::string host;  // the existing entry's host name, else the name to create
  bool exists = false;
  bool linked = false;  // a regular file with more than one link, not allowed
  struct stat info {};
  std::vector<std::string> parts;  // the folders from the root, as DOS names
  ~Resolved() {
    if (folder >= 0) ::close(folder);
  }
  bool is_file() const { return S_ISREG(info.st_mode) && !linked; }
  bool writable() const { return info.st_mode & S_IWUSR; }
};

DosFiles::DosFiles(DosIo& io) : io_(io) {
  const Kind kStandard[] = {Kind::kInput, Kind::kOutput, Kind::kError, Kind::kAux, Kind::kError};
  for (int h = 0; h < 5; ++h) {
    handles_[h].kind = kStandard[h];
    handles_[h].access = h == 0 ? 0 : h == 3 ? 2 : 1;
  }
}

DosFiles::~DosFiles() {
  for (Handle& h : handles_) {
    if (h.kind == Kind::kFile) ::close(h.fd);
  }
  if (root_ >= 0) ::close(root_);
}

bool DosFiles::open_root(const std::string& folder, std::string* error) {
  if (folder.empty()) return true;
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot use " + folder + " as drive C: (" + std::strerror(errno) + ")";
    return false;
  }
  if (root_ >= 0) ::close(root_);
  root_ = fd;
  return true;
}

// Names are taken apart by hand: "." and ".." are applied to the list of
// components (".." at the root is refused), and every component is opened
// from its parent's descriptor without following links, so no host path
// is ever formed and nothing outside the root can be named.
DosResult DosFiles::resolve(const std::string& name, Resolved* out) const {
  if (root_ < 0 || name.empty() || name.size() > kMaxDosPath) return fail(kDosPathNotFound);
  size_t at = 0;
  if (name.size() >= 2 && name[1] == ':') {
    if (upper(name[0]) != 'C') return fail(kDosPathNotFound);
    at = 2;
  }
  // A name not starting at the root starts in the current folder.
  std::vector<std::string> parts = current_;
  if (at < name.size() && (name[at] == '\\' || name[at] == '/')) {
    ++at;
    parts.clear();
  }
  while (at < name.size()) {
    size_t end = name.find_first_of("\\/", at);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(at, end - at);
    if (part.empty()) return fail(kDosPathNotFound);
    if (part == "..") {
      if (parts.empty()) return fail(kDosPathNotFound);
      parts.pop_back();
    } else if (part != ".") {
      parts.push_back(part);
    }
    if (end == name.size()) break;
    at = end + 1;
    if (at == name.size()) return fail(kDosPathNotFound);  // a name cannot end in a separator
  }
  out->folder = openat(root_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (out->folder < 0) return fail(kDosPathNotFound);
  if (parts.empty()) {
    out->is_folder = true;
    return success(0);
  }
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    char form[11];
    std::string host;
    struct stat info;
    if (!dos_directory_form(parts[i], false, form) || is_device(form) ||
        !find_entry(out->folder, form, &host, &info, &scanned_) || !S_ISDIR(info.st_mode)) {
      return fail(kDosPathNotFound);
    }
    int next = openat(out->folder, host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return fail(kDosPathNotFound);
    ::close(out->folder);
    out->folder = next;
    ++out->depth;
    out->parts.push_back(dos_name(form));
  }
  if (!dos_directory_form(parts.back(), true, out->form)) return fail(kDosPathNotFound);
  out->wild = std::memchr(out->form, '?', 11) != nullptr;
  out->device = is_device(out->form);
  if (out->wild || out->device) return success(0);
  out->exists = find_entry(out->folder, out->form, &out->host, &out->info, &scanned_);
  out->linked = out->exists && is_linked(out->info.st_mode, out->info.st_nlink);
  if (!out->exists) out->host = dos_name(out->form);
  return success(0);
}

// A name that must be an existing entry: not a pattern, a device or the
// root folder.
DosResult DosFiles::resolve_existing(const std::string& name, Resolved* out) const {
  DosResult e = resolve(name, out);
  if (!e.ok()) return e;
  if (out->wild) return fail(kDosFileNotFound);
  if (out->is_folder || out->device) return fail(kDosAccessDenied);
  if (!out->exists) return fail(kDosFileNotFound);
  return e;
}

int DosFiles::free_handle() const {
  for (int h = 0; h < kMaxHandles; ++h) {
    if (handles_[h].kind == Kind::kFree) return h;
  }
  return -1;
}

// Takes `fd` into the lowest free handle once it is known to be a plain file
// (not a FIFO or device that slipped in between the look-up and the open).
DosResult DosFiles::install(int fd, uint8_t access) {
  if (fd < 0) return fail(errno == ENOENT ? kDosFileNotFound : kDosAccessDenied);
  struct stat info;
  int h = free_handle();
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || is_linked(info.st_mode, info.st_nlink) ||
      h < 0) {
    ::close(fd);
    return fail(h < 0 ? kDosTooManyOpenFiles : kDosAccessDenied);
  }
  handles_[h] = {Kind::kFile, access, fd, false};
  return success(static_cast<uint32_t>(h));
}

DosResult DosFiles::create(const std::string& name, uint16_t attributes) {
  Resolved r;
  DosResult e = resolve(name, &r);
  if (!e.ok()) return e;
  if (r.wild) return fail(kDosPathNotFound);
  if (r.is_folder || r.device || (attributes & (kAttrVolume | kAttrDirectory))) {
    return fail(kDosAccessDenied);
  }
  if (r.exists && (!r.is_file() || !r.writable())) return fail(kDosAccessDenied);
  if (free_handle() < 0) return fail(kDosTooManyOpenFiles);
  mode_t mode = (attributes & kAttrReadOnly) ? 0444 : 0666;
  return install(openat(r.folder, r.host.c_str(), O_RDWR | O_CREAT | O_TRUNC | kOpenFlags, mode),
                 2);
}

DosResult DosFiles::open(const std::string& name, uint8_t mode) {
  // Bits 4..7 (sharing and inheritance) mean nothing to one program alone.
  uint8_t access = mode & 7;
  if (access > 2) return fail(kDosInvalidAccessCode);
  Resolved r;
  DosResult e = resolve_existing(name, &r);
  if (!e.ok()) return e;
  if (!r.is_file() || (access != 0 && !r.writable())) return fail(kDosAccessDenied);
  if (free_handle() < 0) return fail(kDosTooManyOpenFiles);
  return install(openat(r.folder, r.host.c_str(), kAccessFlags[access] | kOpenFlags), access);
}

DosResult DosFiles::close(uint16_t handle) {
  if (handle >= kMaxHandles || handles_[handle].kind == Kind::kFree) {
    return fail(kDosInvalidHandle);
  }
  if (handles_[handle].kind == Kind::kFile) ::close(handles_[handle].fd);
  handles_[handle] = Handle();
  return success(0);
}

DosResult DosFiles::read(uint16_t handle, uint8_t* buffer, uint16_t count) {
  if (handle >= kMaxHandles || handles_[handle].kind == Kind::kFree) {
    return fail(kDosInvalidHandle);
  }
  const Handle& h = handles_[handle];
  if (h.access == 1) return fail(kDosAccessDenied);
  if (count == 0 || h.kind == Kind::kAux) return success(0);
  ssize_t got;
  if (h.kind == Kind::kInput) {
    got = io_.read(buffer, count);
    if (got == kReadTimedOut) return fail(kDosReadTimedOut);
  } else {
    do {
      got = ::read(h.fd, buffer, count);
    } while (got < 0 && errno == EINTR);
  }
  return got < 0 ? fail(kDosAccessDenied) : success(static_cast<uint32_t>(got));
}

DosResult DosFiles::write(uint16_t handle, const uint8_t* data, uint16_t count) {
  if (handle >= kMaxHandles || handles_[handle].kind == Kind::kFree) {
    return fail(kDosInvalidHandle);
  }
  const Handle& h = handles_[handle];
  if (h.access == 0) return fail(kDosAccessDenied);
  switch (h.kind) {
    case Kind::kOutput:
    case Kind::kError:
      if (count == 0) return success(0);
      return io_.write(h.kind == Kind::kOutput ? 1 : 2, data, count) ? success(count)
                                                                     : fail(kDosAccessDenied);
    case Kind::kAux:
      return success(count);
    default:
      break;
  }
  handles_[handle].written = true;
  off_t position = lseek(h.fd, 0, SEEK_CUR);
  struct stat info;
  if (position < 0 || fstat(h.fd, &info) != 0) return fail(kDosAccessDenied);
  const uint64_t at = static_cast<uint64_t>(position);
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  const uint64_t gap = at > size ? at - size : 0;  // what the file grows by unwritten
  // Writing nothing sets the file's size to the current position.
  if (count == 0) {
    if (at > limits_.file_size || gap > limits_.written - written_) {
      report_limit();
      return fail(kDosAccessDenied);
    }
    if (ftruncate(h.fd, position) != 0) return fail(kDosAccessDenied);
    written_ += gap;
    return success(0);
  }
  // A DOS file ends at 4 GiB, and the drive's limits end it sooner; what
  // does not fit is not written, as on a full disk (fewer bytes than asked,
  // no error).
  const uint64_t end = std::min<uint64_t>(kLargestPosition, limits_.file_size);
  uint64_t room = at >= end ? 0 : end - at;
  const uint64_t total_room = limits_.written - written_;
  room = gap >= total_room ? 0 : std::min(room, total_room - gap);
  if (room < count) report_limit();
  if (room == 0) return success(0);
  written_ += gap;
  size_t left = std::min<size_t>(count, room), done = 0;
  while (done < left) {
    ssize_t n = ::write(h.fd, data + done, left - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (done > 0 || errno == ENOSPC || errno == EFBIG || errno == EDQUOT) break;
      return fail(kDosAccessDenied);
    }
    done += static_cast<size_t>(n);
  }
  written_ += done;
  return success(static_cast<uint32_t>(done));
}

// A regular file with another link than its entry here, which may be
// outside the drive.
bool DosFiles::is_linked(mode_t mode, nlink_t links) const {
  return S_ISREG(mode) && links > 1 && !limits_.linked_files;
}

void DosFiles::report_limit() {
  if (limit_reported_) return;
  limit_reported_ = true;
  char line[160];
  int n = std::snprintf(line, sizeof line,
                        "%s: a write on drive C: was cut short: a file may hold %llu bytes and "
                        "a run write %llu\n",
                        limits_.tool, static_cast<unsigned long long>(limits_.file_size),
                        static_cast<unsigned long long>(limits_.written));
  if (n > 0) {
    io_.write(2, reinterpret_cast<const uint8_t*>(line),
              std::min<int>(n, static_cast<int>(sizeof line) - 1));
  }
}

DosResult DosFiles::seek(uint16_t handle, uint8_t method, uint32_t offset) {
  if (handle >= kMaxHandles || handles_[handle].kind == Kind::kFree) {
    return fail(kDosInvalidHandle);
  }
  if (method > 2) return fail(kDosInvalidFunction);
  const Handle& h = handles_[handle];
  if (h.kind != Kind::kFile) return success(0);  // devices have no position
  uint32_t base = 0;
  if (method == 1) {
    off_t now = lseek(h.fd, 0, SEEK_CUR);
    if (now < 0) return fail(kDosAccessDenied);
    base = static_cast<uint32_t>(now);
  } else if (method == 2) {
    struct stat info;
    if (fstat(h.fd, &info) != 0) return fail(kDosAccessDenied);
    base = size_of(info);
  }
  // As on DOS, the position is 32 bits and wraps: a move before the start
  // lands far beyond the end, where reads find nothing.
  uint32_t position = base + offset;
  if (lseek(h.fd, static_cast<off_t>(position), SEEK_SET) < 0) return fail(kDosAccessDenied);
  return success(position);
}

DosResult DosFiles::remove(const std::string& name) {
  Resolved r;
  DosResult e = resolve_existing(name, &r);
  if (!e.ok()) return e;
  if (!r.is_file() || !r.writable()) return fail(kDosAccessDenied);
  return unlinkat(r.folder, r.host.c_str(), 0) == 0 ? success(0) : fail(kDosAccessDenied);
}

DosResult DosFiles::get_attributes(const std::string& name) {
  Resolved r;
  DosResult e = resolve_existing(name, &r);
  if (r.is_folder) return success(kAttrDirectory);
  if (!e.ok()) return e;
  if (!r.is_file() && !S_ISDIR(r.info.st_mode)) return fail(kDosAccessDenied);
  return success(attributes_of(r.info));
}

// Only the read-only attribute is kept (as the owner's write permission);
// archive is accepted and every file reads as archived. Hidden and system
// cannot be kept on the host and are refused.
DosResult DosFiles::set_attributes(const std::string& name, uint16_t attributes) {
  Resolved r;
  DosResult e = resolve_existing(name, &r);
  if (!e.ok()) return e;
  if (!r.is_file() || (attributes & ~(kAttrReadOnly | kAttrArchive))) {
    return fail(kDosAccessDenied);
  }
  mode_t mode = r.info.st_mode & 07777;
  mode = (attributes & kAttrReadOnly) ? (mode & ~0222) : (mode | S_IWUSR);
  return fchmodat(r.folder, r.host.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0
             ? success(0)
             : fail(kDosAccessDenied);
}

// A file may move to another folder of the drive; folders keep their names.
DosResult DosFiles::rename(const std::string& from, const std::string& to) {
  Resolved source, target;
  DosResult e = resolve_existing(from, &source);
  if (!e.ok()) return e;
  if (!source.is_file()) return fail(kDosAccessDenied);
  e = resolve(to, &target);
  if (!e.ok()) return e;
  if (target.wild) return fail(kDosPathNotFound);
  if (target.is_folder || target.device || target.exists) return fail(kDosAccessDenied);
  return renameat2(source.folder, source.host.c_str(), target.folder, target.host.c_str(),
                   RENAME_NOREPLACE) == 0
             ? success(0)
             : fail(kDosAccessDenied);
}

void DosFiles::fill_dta(const Search& search, size_t index, uint8_t dta[kDtaSize]) const {
  const Found& f = search.entries[index];
  dta[kDtaAttribute] = f.attributes;
  put16(dta + kDtaTime, f.stamp.time);
  put16(dta + kDtaDate, f.stamp.date);
  put32(dta + kDtaFileSize, f.size);
  std::memset(dta + kDtaName, 0, kDtaSize - kDtaName);
  std::string name = dos_name(f.form);
  std::memcpy(dta + kDtaName, name.data(), name.size());
  put16(dta + kDtaIndex, static_cast<uint16_t>(index + 1));
}

DosResult DosFiles::find_first(const std::string& pattern, uint16_t attributes,
                               uint8_t dta[kDtaSize]) {
  Resolved r;
  DosResult e = resolve(pattern, &r);
  if (!e.ok()) return e;
  // There is no volume label to find, and a folder's own name lists nothing.
  if (r.is_folder || attributes == kAttrVolume) return fail(kDosNoMoreFiles);
  int slot = static_cast<int>(next_tag_ % kSearchSlots);
  Search& search = searches_[slot];
  search.tag = next_tag_++;
  if (next_tag_ == 0) next_tag_ = 1;
  search.entries.clear();
  bool folders = attributes & kAttrDirectory;
  auto add = [&](const char form[11], const struct stat& info) {
    if (search.entries.size() >= kMaxSearchEntries || !dos_matches(r.form, form)) return;
    Found f;
    std::memcpy(f.form, form, 11);
    f.attributes = attributes_of(info);
    f.stamp = dos_stamp(info.st_mtime);
    f.size = S_ISDIR(info.st_mode) ? 0 : size_of(info);
    search.entries.push_back(f);
  };
  struct stat info;
  if (folders && r.depth > 0 && fstat(r.folder, &info) == 0) {
    add(".          ", info);
    add("..         ", info);
  }
  for (const HostEntry& entry : list_folder(r.folder, &scanned_)) {
    if (fstatat(r.folder, entry.host.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if ((S_ISREG(info.st_mode) && !is_linked(info.st_mode, info.st_nlink)) ||
        (folders && S_ISDIR(info.st_mode))) {
      add(entry.form, info);
    }
  }
  if (search.entries.empty()) {
    search.tag = 0;
    return fail(kDosNoMoreFiles);
  }
  std::memset(dta, 0, kDtaSize);
  dta[0] = 3;  // drive C:
  std::memcpy(dta + kDtaPattern, r.form, 11);
  dta[kDtaSearchAttr] = static_cast<uint8_t>(attributes);
  put16(dta + kDtaSlot, static_cast<uint16_t>(slot));
  put32(dta + kDtaTag, search.tag);
  fill_dta(search, 0, dta);
  return success(0);
}

DosResult DosFiles::find_next(uint8_t dta[kDtaSize]) {
  uint16_t slot = get16(dta + kDtaSlot);
  uint16_t index = get16(dta + kDtaIndex);
  if (slot >= kSearchSlots) return fail(kDosNoMoreFiles);
  Search& search = searches_[slot];
  if (search.tag == 0 || search.tag != get32(dta + kDtaTag)) return fail(kDosNoMoreFiles);
  if (index >= search.entries.size()) {
    search.tag = 0;  // finished: its entries are let go
    search.entries.clear();
    return fail(kDosNoMoreFiles);
  }
  fill_dta(search, index, dta);
  return success(0);
}

DosResult DosFiles::create_new(const std::string& name, uint16_t attributes) {
  Resolved r;
  DosResult e = resolve(name, &r);
  if (!e.ok()) return e;
  if (r.wild) return fail(kDosPathNotFound);
  if (r.exists) return fail(kDosFileExists);
  return create(name, attributes);
}

DosResult DosFiles::make_folder(const std::string& name) {
  Resolved r;
  DosResult e = resolve(name, &r);
  if (!e.ok()) return e;
  if (r.wild) return fail(kDosPathNotFound);
  if (r.is_folder || r.device || r.exists) return fail(kDosAccessDenied);
  return mkdirat(r.folder, r.host.c_str(), 0777) == 0 ? success(0) : fail(kDosAccessDenied);
}

// The folder `name` names, with its path from the root in `parts`.
DosResult DosFiles::resolve_folder(const std::string& name, std::vector<std::string>* parts) const {
  Resolved r;
  DosResult e = resolve(name, &r);
  if (!e.ok()) return e;
  if (r.is_folder) {
    parts->clear();
    return success(0);
  }
  if (r.wild || r.device || !r.exists || !S_ISDIR(r.info.st_mode)) return fail(kDosPathNotFound);
  *parts = r.parts;
  parts->push_back(dos_name(r.form));
  return success(0);
}

DosResult DosFiles::remove_folder(const std::string& name) {
  std::vector<std::string> parts;
  DosResult e = resolve_folder(name, &parts);
  if (!e.ok()) return e;
  if (parts.empty()) return fail(kDosAccessDenied);
  // The current folder, or one that holds it, stays.
  if (parts.size() <= current_.size() && std::equal(parts.begin(), parts.end(), current_.begin())) {
    return fail(kDosRemoveCurrentFolder);
  }
  Resolved r;
  resolve(name, &r);
  return unlinkat(r.folder, r.host.c_str(), AT_REMOVEDIR) == 0 ? success(0)
                                                               : fail(kDosAccessDenied);
}

DosResult DosFiles::change_folder(const std::string& name) {
  std::vector<std::string> parts;
  DosResult e = resolve_folder(name, &parts);
  if (e.ok()) current_ = parts;
  return e;
}

std::string DosFiles::current_folder() const {
  std::string path;
  for (const std::string& part : current_) path += (path.empty() ? "" : "\\") + part;
  return path;
}

void DosFiles::space(uint64_t* free_bytes, uint64_t* total_bytes) const {
  struct statvfs info;
  *free_bytes = *total_bytes = 0;
  if (root_ < 0 || fstatvfs(root_, &info) != 0) return;
  *free_bytes = uint64_t{info.f_bavail} * info.f_frsize;
  *total_bytes = uint64_t{info.f_blocks} * info.f_frsize;
}

uint64_t DosFiles::take_scanned() {
  uint64_t scanned = scanned_;
  scanned_ = 0;
  return scanned;
}

bool DosFiles::valid(uint16_t handle) const {
  return handle < kMaxHandles && handles_[handle].kind != Kind::kFree;
}

DosResult DosFiles::device_info(uint16_t handle) const {
  if (!valid(handle)) return fail(kDosInvalidHandle);
  // Devices: bit 7, and the console's input (0), output (1) and special
  // (4) bits, not at its end (6); a file: its drive (2, C:) and bit 6 while
  // nothing has been written through the handle.
  switch (handles_[handle].kind) {
    case Kind::kInput:
    case Kind::kOutput:
    case Kind::kError:
      return success(0x80D3);
    case Kind::kAux:
      return success(0x80C0);
    default:
      return success(handles_[handle].written ? 0x0002 : 0x0042);
  }
}

DosResult DosFiles::duplicate(uint16_t handle) {
  if (!valid(handle)) return fail(kDosInvalidHandle);
  int h = free_handle();
  if (h < 0) return fail(kDosTooManyOpenFiles);
  Handle copy = handles_[handle];
  if (copy.kind == Kind::kFile && (copy.fd = fcntl(copy.fd, F_DUPFD_CLOEXEC, 0)) < 0) {
    return fail(kDosTooManyOpenFiles);
  }
  handles_[h] = copy;
  return success(static_cast<uint32_t>(h));
}

DosResult DosFiles::force_duplicate(uint16_t handle, uint16_t target) {
  if (!valid(handle) || target >= kMaxHandles) return fail(kDosInvalidHandle);
  if (handle == target) return success(target);
  Handle copy = handles_[handle];
  if (copy.kind == Kind::kFile && (copy.fd = fcntl(copy.fd, F_DUPFD_CLOEXEC, 0)) < 0) {
    return fail(kDosTooManyOpenFiles);
  }
  if (handles_[target].kind != Kind::kFree) close(target);
  handles_[target] = copy;
  return success(target);
}

DosResult DosFiles::file_stamp(uint16_t handle, DosStamp* stamp) const {
  if (!valid(handle)) return fail(kDosInvalidHandle);
  const Handle& h = handles_[handle];
  struct stat info;
  if (h.kind != Kind::kFile) {
    *stamp = dos_stamp(time(nullptr));
  } else if (fstat(h.fd, &info) == 0) {
    *stamp = dos_stamp(info.st_mtime);
  } else {
    return fail(kDosAccessDenied);
  }
  return success(0);
}

DosResult DosFiles::set_file_stamp(uint16_t handle, DosStamp stamp) {
  if (!valid(handle)) return fail(kDosInvalidHandle);
  const Handle& h = handles_[handle];
  if (h.kind != Kind::kFile) return success(0);
  std::tm t{};
  t.tm_year = (stamp.date >> 9) + 80;
  t.tm_mon = ((stamp.date >> 5) & 15) - 1;
  t.tm_mday = stamp.date & 31;
  t.tm_hour = stamp.time >> 11;
  t.tm_min = (stamp.time >> 5) & 63;
  t.tm_sec = (stamp.time & 31) * 2;
  t.tm_isdst = -1;
  time_t when = mktime(&t);
  if (when == static_cast<time_t>(-1)) return fail(kDosAccessDenied);
  const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
  return futimens(h.fd, times) == 0 ? success(0) : fail(kDosAccessDenied);
}

bool DosFiles::is_output_stream(uint16_t handle) const {
  return handle < kMaxHandles &&
         (handles_[handle].kind == Kind::kOutput || handles_[handle].kind == Kind::kError);
}

}  // namespace runner
