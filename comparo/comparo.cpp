#include "comparo/comparo.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace comparo {

namespace {

constexpr const char* kUsage = "usage: COMPARO file1 file2";
constexpr const char* kCantOpen = ": can't open\n";
constexpr const char* kLineReport = "Line ";  // "Line %d in %s\n"
constexpr const char* kLineReportIn = " in ";
constexpr const char* kEofNote = "EOF on ";  // "EOF on %s occured first\n"
constexpr const char* kEofNoteTail = " occured first\n";
constexpr char kBell = 7;

// 255 characters and the terminating 0.
constexpr int kLineBuffer = 256;

// An argument whole, however long: a name cut short would open another file.
std::string argument_text(dos::Platform& p, int index) {
  std::vector<char> buf(256);
  for (;;) {
    if (!p.argument(index, buf.data(), static_cast<int>(buf.size()))) return std::string();
    size_t n = std::strlen(buf.data());
    if (n + 1 < buf.size()) return std::string(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}

// Diagnostics end with the bell; the status is always 1.
int diagnose(dos::Platform& p, const std::string& text) {
  p.write_bytes(dos::kConsole, text.data(), text.size());
  p.write_char(dos::kConsole, kBell);
  p.flush(dos::kConsole);
  return 1;
}

// Collects the report text and sends it out in large pieces.
class Report {
 public:
  explicit Report(dos::Platform& p) : p_(p) {}
  void add(const char* data, size_t n) { text_.append(data, n); }
  void add(const std::string& s) { text_ += s; }
  bool ok() const { return ok_; }
  void send_if_large() {
    if (text_.size() >= 16 * 1024) send();
  }
  void send() {
    if (ok_ && !text_.empty()) ok_ = p_.write_bytes(dos::kStdout, text_.data(), text_.size());
    text_.clear();
  }

 private:
  dos::Platform& p_;
  std::string text_;
  bool ok_ = true;
};

void report_line(Report& out, uint64_t number, const std::string& name, const char* line,
                 int length) {
  out.add(kLineReport);
  out.add(std::to_string(number));
  out.add(kLineReportIn);
  out.add(name);
  out.add("\n", 1);
  out.add(line, static_cast<size_t>(length));
}

}  // namespace

int run(dos::Platform& p) {
  if (p.argument_count() != 3) return diagnose(p, kUsage);
  const std::string first = argument_text(p, 1);
  const std::string second = argument_text(p, 2);

  int unit1 = p.open(first.c_str(), 'r');
  if (unit1 == 0) return diagnose(p, first + kCantOpen);
  int unit2 = p.open(second.c_str(), 'r');
  if (unit2 == 0) {
    p.close(unit1);
    return diagnose(p, second + kCantOpen);
  }

  // Wide enough that no file this host can hold makes it wrap.
  uint64_t line = 0;
  bool ended1 = false;
  bool ended2 = false;
  char buf1[kLineBuffer];
  char buf2[kLineBuffer];
  Report out(p);
  while (out.ok()) {
    ++line;
    // Both files are read in every pass, so the longer one gives up one more
    // line once the shorter has ended. The counts, not the terminators, say
    // how much was read: a line may hold NUL bytes.
    int n1 = p.read_line(unit1, buf1, kLineBuffer);
    ended1 = n1 == 0;
    int n2 = p.read_line(unit2, buf2, kLineBuffer);
    ended2 = n2 == 0;
    if (ended1 || ended2) break;
    if (n1 != n2 || std::memcmp(buf1, buf2, static_cast<size_t>(n1)) != 0) {
      report_line(out, line, first, buf1, n1);
      report_line(out, line, second, buf2, n2);
      out.send_if_large();
    }
  }
  if (ended1 != ended2) {
    out.add(kEofNote);
    out.add(ended1 ? first : second);
    out.add(kEofNoteTail);
  }
  out.send();
  p.close(unit1);
  p.close(unit2);
  // A report that could not be written is not a completed comparison.
  bool written = p.flush(dos::kStdout) && out.ok();
  return written ? 0 : 1;
}

}  // namespace comparo
