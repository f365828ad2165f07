/*
 * Runs the platform services against strings and containers, so a test can script a whole run and
 * look at the result. Units sit in a vector indexed by unit number, where slots 0 to 2 exist from
 * construction and named files start at 3. A read goes from the unit's TextReader to a
 * StringSource; a write asks output_of for the string to append to, where null means failure, so
 * text lands at once and nothing is buffered. Scripted keys wait in a queue timed by the count of
 * poll_key calls.
 */
#include "platform/memory_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/arguments.h"
#include "platform/file_names.h"

namespace dos {

namespace {

// Hands out a private copy of a text in chunks, like a file being read;
// at its end, the end of the data or a read error.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string text, bool fails_at_end = false)
      : text_(std::move(text)), fails_at_end_(fails_at_end) {}
  long fill(char* buf, size_t capacity) override {
    // With text "abc" and a capacity of 2, the calls give 2, then 1, then 0 for the end or -1 for
    // a read error; TextReader tells the two apart by the sign.
    if (pos_ == text_.size() && fails_at_end_) return -1;
    size_t n = std::min(capacity, text_.size() - pos_);
    std::memcpy(buf, text_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }

 private:
  std::string text_;
  size_t pos_ = 0;
  bool fails_at_end_;
};

}  // namespace

struct MemoryPlatform::Unit {
  // A reading unit has a source and reader; a writing unit names its file.
  std::unique_ptr<StringSource> source;
  // Reads through the source above, so it is declared after it and destroyed first.
  std::unique_ptr<TextReader> reader;
  std::string* written = nullptr;  // the file's text; map nodes never move
  bool writes = false;
};

MemoryPlatform::MemoryPlatform() {
  // The slots must exist before set_stdin indexes them. Slots 1 and 2 stay empty: their text goes
  // to stdout_ and console_ instead.
  units_.resize(3);
  set_stdin("");
}

// Defined here because destroying units_ needs the complete Unit, which the header only declares.
MemoryPlatform::~MemoryPlatform() = default;

void MemoryPlatform::set_arguments(std::vector<std::string> args) { args_ = std::move(args); }

void MemoryPlatform::add_file(const std::string& name, const std::string& content) {
  // Replaces earlier content. A unit already reading the file keeps its own copy.
  files_[name] = content;
}

void MemoryPlatform::add_folder(const std::string& name) { folders_.insert(name); }

void MemoryPlatform::set_stdin(const std::string& text, bool then_fails) {
  auto u = std::make_unique<Unit>();
  u->source = std::make_unique<StringSource>(text, then_fails);
  u->reader = std::make_unique<TextReader>(*u->source);
  units_[kStdin] = std::move(u);
}

void MemoryPlatform::set_console(int unit, bool is_console) {
  if (unit >= 0 && unit < 3) console_flags_[unit] = is_console;
}

void MemoryPlatform::add_key(int key, int after_polls) {
  // A key added after 5 polls with after_polls 2 stores 7: polls 6 and 7 give kNoKey, poll 8 gives
  // the key. A negative delay counts as 0.
  keys_.push_back({key, polls_ + (after_polls < 0 ? 0 : after_polls)});
}

// The mark belongs to the number, not to an open unit, so it may be set before the unit is opened.
void MemoryPlatform::fail_writes(int unit) { failing_.insert(unit); }

void MemoryPlatform::set_environment(const std::string& name, const std::string& value) {
  environment_[name] = value;
}

void MemoryPlatform::set_program_folder(const std::string& folder) { program_folder_ = folder; }

bool MemoryPlatform::has_file(const std::string& name) const { return files_.count(name) != 0; }

std::string MemoryPlatform::file(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? std::string() : it->second;
}

std::string MemoryPlatform::stdout_text() const { return stdout_; }
std::string MemoryPlatform::console_text() const { return console_; }
int MemoryPlatform::polls() const { return polls_; }

int MemoryPlatform::open_units() const {
  int n = 0;
  for (size_t i = 3; i < units_.size(); ++i) n += units_[i] != nullptr;
  return n;
}

bool MemoryPlatform::resolve_for_reading(const std::string& name, std::string* resolved) const {
  if (folders_.count(name)) return false;
  if (files_.count(name)) {
    *resolved = name;
    return true;
  }
  SplitName wanted = split_name(name);
  std::vector<std::string> entries;  // folder-relative names, files then folders
  std::vector<bool> is_file;
  // Folders are collected too, so a pick that lands on one makes the lookup fail. is_file runs
  // parallel to entries and must grow with it.
  auto collect = [&](const std::string& full, bool file) {
    SplitName s = split_name(full);
    if (s.folder != wanted.folder) return;
    entries.push_back(s.base);
    is_file.push_back(file);
  };
  for (const auto& f : files_) collect(f.first, true);
  for (const auto& d : folders_) collect(d, false);
  int pick = pick_case_match(entries, wanted.base);
  if (pick < 0 || !is_file[pick]) return false;
  *resolved = wanted.folder + entries[pick];
  return true;
}

FileKind MemoryPlatform::file_kind(const char* name) {
  // Tested first, since resolve_for_reading refuses a folder and the answer would become kNone.
  if (folders_.count(name)) return FileKind::kOther;
  std::string resolved;
  return resolve_for_reading(name, &resolved) ? FileKind::kRegular : FileKind::kNone;
}

int MemoryPlatform::open(const char* name, char mode) {
  auto u = std::make_unique<Unit>();
  if (mode == 'r') {
    std::string resolved;
    if (!resolve_for_reading(name, &resolved)) return 0;
    u->source = std::make_unique<StringSource>(files_[resolved]);
    u->reader = std::make_unique<TextReader>(*u->source);
  } else if (mode == 'w') {
    if (folders_.count(name)) return 0;
    u->writes = true;
    // Creates the entry when missing. Writing takes the name exactly as given, with no
    // case-insensitive search.
    u->written = &files_[name];
    u->written->clear();
  } else {
    return 0;
  }
  // Like DOS, the lowest free unit number is reused.
  size_t slot = 3;
  while (slot < units_.size() && units_[slot]) ++slot;
  // With units 3, 4 and 5 open and 4 closed, the next open gets 4; the vector grows only when no
  // slot is free.
  if (slot == units_.size()) units_.emplace_back();
  units_[slot] = std::move(u);
  return static_cast<int>(slot);
}

bool MemoryPlatform::close(int unit) {
  if (unit < 3 || unit_at(unit) == nullptr) return true;
  // Worked out before the reset, which destroys the unit it looks at.
  bool ok = failing_.count(unit) == 0 || !units_[unit]->writes;
  units_[unit].reset();
  // The number may be reused, and its next unit must not inherit the failure.
  failing_.erase(unit);
  return ok;
}

MemoryPlatform::Unit* MemoryPlatform::unit_at(int unit) const {
  if (unit < 0 || static_cast<size_t>(unit) >= units_.size()) return nullptr;
  return units_[unit].get();
}

TextReader* MemoryPlatform::reader_of(int unit) const {
  Unit* u = unit_at(unit);
  return u ? u->reader.get() : nullptr;
}

std::string* MemoryPlatform::output_of(int unit) {
  // Comes first so that scripted failures also cover units 1 and 2.
  if (failing_.count(unit)) return nullptr;
  if (unit == kStdout) return &stdout_;
  if (unit == kConsole) return &console_;
  Unit* u = unit_at(unit);
  // Refuses standard input, closed units and units opened for reading.
  if (u == nullptr || unit < 3 || !u->writes) return nullptr;
  return u->written;
}

int MemoryPlatform::read_line(int unit, char* buf, int size) {
  if (size < 1) return 0;
  // Unit 2 has no reader; its line is built from read_key, which takes keys that are not yet
  // visible to polls.
  if (unit == kConsole) {
    return read_console_line(buf, size);
  }
  TextReader* r = reader_of(unit);
  if (r == nullptr) {
    buf[0] = 0;
    return 0;
  }
  return r->read_line(buf, size);
}

bool MemoryPlatform::read_failed(int unit) {
  TextReader* r = reader_of(unit);
  return r != nullptr && r->failed();
}

int MemoryPlatform::write_char(int unit, int c) {
  std::string* out = output_of(unit);
  if (out == nullptr) return -1;
  out->push_back(static_cast<char>(c));
  // Masked so that a byte such as 0xFF comes back as 255 and not as the failure value -1.
  return c & 0xFF;
}

bool MemoryPlatform::write_bytes(int unit, const char* data, size_t n) {
  std::string* out = output_of(unit);
  if (out == nullptr) return false;
  out->append(data, n);
  return true;
}

bool MemoryPlatform::flush(int unit) { return output_of(unit) != nullptr; }

bool MemoryPlatform::is_console(int unit) { return unit >= 0 && unit < 3 && console_flags_[unit]; }

int MemoryPlatform::poll_key() {
  ++polls_;
  // Only the front key is tested, so a delayed key holds back those queued behind it, even if they
  // are due.
  if (keys_.empty() || polls_ <= keys_.front().visible_after) return kNoKey;
  int key = keys_.front().key;
  keys_.pop_front();
  return key;
}

int MemoryPlatform::read_key() {
  // An empty queue is the end of console input, which also ends a console line being read.
  if (keys_.empty()) return -1;
  int key = keys_.front().key;
  keys_.pop_front();
  return key;
}

bool MemoryPlatform::argument(int index, char* buf, int size) {
  return copy_argument(args_, index, buf, size);
}

int MemoryPlatform::argument_count() { return static_cast<int>(args_.size()); }

bool MemoryPlatform::environment(const char* name, std::string* value) {
  auto it = environment_.find(name);
  if (it == environment_.end()) return false;
  *value = it->second;
  return true;
}

std::string MemoryPlatform::program_folder() { return program_folder_; }

}  // namespace dos
