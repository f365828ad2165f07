// Reading source lines from the main file or the one open include file.
#include "compiler/source/input.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/output.h"
#include "compiler/source/scan.h"
#include "platform/file_names.h"

namespace vek {

namespace {
// A read stores up to kLineSize - 1 characters and the terminator: a
// physical line of as many (its line feed then comes as a piece of its own
// and is passed over); the rest of a longer one is passed over, reported.
constexpr int kReadSize = kLineSize;
constexpr const char kLineTooLong[] = "line too long";
// Include files open at once, the main file not counted; one more is an
// error. Far above what programs nest, and a bound on what a chain of
// files that reach one another by different names costs.
constexpr size_t kIncludeDepthLimit = 32;

constexpr const char kIncludeOpenFailure[] = "open failure on include file";
constexpr const char kIncludeNotRegular[] = "include file is not a regular file";
constexpr const char kIncludeCycle[] = "include file includes itself";
constexpr const char kIncludeTooDeep[] = "include files nested too deeply";

constexpr const char kStandardInputName[] = "<stdin>";
constexpr const char kOpenError[] = "open error on ";
constexpr const char kReadError[] = "read error";
constexpr const char kArgumentTooLong[] = "argument too long: ";
constexpr const char kSourceSuffix[] = ".C";
constexpr const char kModuleSuffix[] = ".MAC";
constexpr int kBaseLimit = 10;  // characters of the output's base name

std::string as_folder(const std::string& path) {
  return path.empty() || path.back() == '/' ? path : path + "/";
}

// Whether a path names a component "..".
bool climbs(const char* name) {
  for (const char* p = name; *p != 0; ++p) {
    if ((p == name || p[-1] == '/') && p[0] == '.' && p[1] == '.' && (p[2] == 0 || p[2] == '/')) {
      return true;
    }
  }
  return false;
}

// The file that holds the current line: the innermost include, else the
// main file.
SourceFile& current_file(Compilation& c) {
  return c.source.includes.empty() ? c.source.main : c.source.includes.back();
}

// The name with its "." components and each "folder/.." dropped, so that
// two spellings of one path compare equal.
std::string plain_path(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  const bool absolute = !name.empty() && name[0] == '/';
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string plain = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) plain += (i == 0 ? "" : "/") + parts[i];
  return plain;
}

// Whether a file being read was opened by this path.
bool being_read(const Compilation& c, const std::string& path) {
  const std::string plain = plain_path(path);
  if (plain_path(c.source.main.place.name) == plain) return true;
  for (const SourceFile& file : c.source.includes) {
    if (file.unit != -1 && plain_path(file.place.name) == plain) return true;
  }
  return false;
}

// The name as written first, relative to the current folder; only when no
// file has it, a quoted name beside the file that holds the #include, a
// name in angle brackets in the library's folders. *path gets the name the
// file is found by. A name that stands for a folder, a device or a FIFO is
// found too (kOther), and never opened. Confined (-r), a name is found only
// inside the folders searched: one that is absolute or climbs with ".." is
// found nowhere, the current folder is not tried, and a quoted name is
// looked for beside the including file, in the main source's folder, then
// in the library's folders (where vekrun -d puts the program's drive
// folder).
dos::FileKind find_include_file(Compilation& c, const char* name, char form, std::string* path) {
  auto try_name = [&](const std::string& prefix) {
    *path = prefix + name;
    return c.platform().file_kind(path->c_str());
  };
  const bool confined = c.options.confined_includes;
  if (confined && (name[0] == '/' || climbs(name))) return dos::FileKind::kNone;
  dos::FileKind kind = confined ? dos::FileKind::kNone : try_name("");
  if (kind != dos::FileKind::kNone || name[0] == '/') return kind;
  // Confined, a name written without quotes or brackets is searched for as
  // a quoted one: the current folder is no place of its own.
  const bool quoted = form == '"' || (confined && form == 0);
  if (quoted) {
    const std::string& holder = current_file(c).folder;
    if (confined) {
      kind = try_name(holder);
      if (kind == dos::FileKind::kNone) kind = try_name(c.source.main.folder);
    } else if (!holder.empty()) {
      kind = try_name(holder);
    }
  }
  if (form == '<' || (confined && quoted && kind == dos::FileKind::kNone)) {
    for (const std::string& library : c.source.library_folders) {
      kind = try_name(library);
      if (kind != dos::FileKind::kNone) break;
    }
  }
  return kind;
}
// The first NUL byte of the n bytes a read stored at `at`, in the line
// buffer `line`, or nullptr. With SSE2 sixteen bytes are tested at once up
// to the first NUL (at the latest the terminator after the n), as long as
// a block lies in the buffer; the rest is searched byte by byte.
const char* first_nul(const char* line, const char* at, int n) {
  int i = 0;
#if defined(__SSE2__)
  const int room = kLineSize - static_cast<int>(at - line);
  for (; i + 16 <= room; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
    const unsigned found =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
    if (found != 0) {
      const int k = i + __builtin_ctz(found);
      return k < n ? at + k : nullptr;
    }
  }
#endif
  if (i >= n) return nullptr;
  return static_cast<const char*>(std::memchr(at + i, 0, static_cast<size_t>(n - i)));
}

// The file is read from now on from `unit`, opened by `name`.
void start_reading(Compilation& c, SourceFile& file, int unit, const std::string& name) {
  file.unit = unit;
  file.console = c.platform().is_console(unit);
  file.place = {name};
  file.folder = dos::split_name(name).folder;
}
}  // namespace

bool fetch_argument(Compilation& c, int index, char* arg) {
  char whole[kArgumentSize + 1];  // one byte more than fits shows a cut
  if (!c.platform().argument(index, whole, sizeof whole)) return false;
  const bool fits = std::strlen(whole) < kArgumentSize;
  whole[kArgumentSize - 1] = 0;  // as much as fits, shown when it did not
  if (!fits) {
    write_str(c.emit, kArgumentTooLong, dos::kConsole);
    write_line(c.emit, whole, dos::kConsole);
    stop_with_code(kExitFatal);
  }
  std::memcpy(arg, whole, std::strlen(whole) + 1);
  return true;
}

void read_error(Compilation& c) {
  write_line(c.emit, kReadError, dos::kConsole);
  stop_with_code(kExitFatal);
}

int open_or_stop(Compilation& c, const char* name, char mode) {
  int unit = c.platform().open(name, mode);
  if (unit != 0) return unit;
  write_str(c.emit, kOpenError, dos::kConsole);
  write_line(c.emit, name, dos::kConsole);
  stop_with_code(kExitFatal);
}

// The first "." and the 10-character limit of the base name concern the
// last path component only; the folder part is kept whole.
void open_next_source_file(Compilation& c) {
  c.source.main.unit = -1;
  char arg[kArgumentSize];
  bool found = false;
  while (!found) {
    ++c.source.argument_index;
    if (!fetch_argument(c, c.source.argument_index, arg)) break;
    found = arg[0] != '-';
  }
  if (!found) {
    if (c.source.sources_taken == 0) {
      start_reading(c, c.source.main, dos::kStdin, kStandardInputName);
    } else {
      c.source.end_of_input = true;
    }
    ++c.source.sources_taken;
    empty_line(c);
    return;
  }
  std::string name(arg);
  size_t component = name.rfind('/');
  component = component == std::string::npos ? 0 : component + 1;
  size_t dot = name.find('.', component);
  size_t base_length = (dot == std::string::npos ? name.size() : dot) - component;
  if (base_length > static_cast<size_t>(kBaseLimit)) base_length = kBaseLimit;
  std::string base = name.substr(0, component + base_length);
  if (dot == std::string::npos) name += kSourceSuffix;
  start_reading(c, c.source.main, open_or_stop(c, name.c_str(), 'r'), name);
  if (c.source.sources_taken == 0 && c.platform().is_console(dos::kStdout)) {
    set_output_unit(c.emit, open_or_stop(c, (base + kModuleSuffix).c_str(), 'w'));
  }
  c.source.sources_taken = 1;
  empty_line(c);
}

namespace {
// One read of at most `room` - 1 characters of the file into `at`: the
// characters stored (0 at the file's end). Counts the physical lines begun,
// turns NUL bytes into blanks (*nul, when still unset, gets the first) and
// lists what it read.
[[gnu::always_inline]] inline int read_piece(Compilation& c, SourceFile& file, char* at, int room,
                                             char** nul) {
  const int n = c.platform().read_line(file.unit, at, room);
  if (n == 0) return 0;
  SourcePlace& place = file.place;
  if (place.at_line_start) ++place.line;
  place.at_line_start = at[n - 1] == '\n';
  // A NUL byte would end the line there and drop the rest unseen.
  const char* const first = first_nul(c.source.current_line, at, n);
  if (first != nullptr) {
    if (*nul == nullptr) *nul = at + (first - at);
    std::replace(at + (first - at), at + n, '\0', ' ');
  }
  if (c.options.listing_unit != 0) {
    // Listed into the module, the line becomes an assembler comment; it
    // waits behind the definitions that wait for the module's next text.
    if (c.options.listing_unit == c.emit.output_unit && !c.module.tentatives.empty()) {
      TentativeDefinition line;
      line.listing = at;
      c.module.tentatives.push_back(std::move(line));
      return n;
    }
    if (c.options.listing_unit == c.emit.output_unit)
      write_char(c.emit, ';', c.options.listing_unit);
    write_str(c.emit, at, c.options.listing_unit);
  }
  return n;
}

// After a read that filled the buffer without reaching a line end: passes
// the rest of the physical line; true when there was any.
bool pass_rest_of_line(Compilation& c, SourceFile& file) {
  char rest[256];
  bool passed = false;
  while (!file.place.at_line_start) {
    const int n = c.platform().read_line(file.unit, rest, sizeof rest);
    if (n == 0) break;
    file.place.at_line_start = rest[n - 1] == '\n';
    passed = passed || n > 1 || rest[0] != '\n';
  }
  file.place.at_line_start = true;
  return passed;
}
}  // namespace

void read_line(Compilation& c) {
  poll_console(c.emit);
  if (c.source.main.unit == -1) open_next_source_file(c);
  if (c.source.end_of_input) return;
  while (!c.source.includes.empty() && c.source.includes.back().unit == -1) {
    c.source.includes.pop_back();
  }
  const size_t from = c.source.includes.size();
  if (c.source.line_source > from) c.source.line_source = from;
  SourceFile& file = current_file(c);
  // Typed source: what was written so far shows before the wait for a line.
  if (file.console) flush_output(c.emit);
  char* const line = c.source.current_line;
  char* nul = nullptr;
  int n = read_piece(c, file, line, kReadSize, &nul);
  if (n == 0) {
    if (c.platform().read_failed(file.unit)) read_error(c);
    c.platform().close(file.unit);
    file.unit = -1;
    line[0] = 0;
    move_cursor_to(c, line);
    return;
  }
  c.source.line_source = from;
  bool too_long = false;
  for (;;) {
    if (!file.place.at_line_start && n == kReadSize - 1) too_long = pass_rest_of_line(c, file);
    // A backslash before the line end joins the next physical line to this
    // one (not in an #asm block, whose lines are the assembler's).
    if (too_long || !c.source.preprocessing || n < 2 || line[n - 1] != '\n' ||
        line[n - 2] != '\\') {
      break;
    }
    const int more = read_piece(c, file, line + n - 2, kReadSize - (n - 2), &nul);
    if (more == 0) {  // the file ends there: the backslash and line end stay
      line[n - 2] = '\\';
      line[n - 1] = '\n';
      line[n] = 0;
      break;
    }
    n += more - 2;
  }
  move_cursor_to(c, line);
  if (nul != nullptr && nul < line + n) {
    set_cursor(c, static_cast<int>(nul - line));  // the marker under it
    report_anyway(c, "illegal character");
    set_cursor(c, 0);
  }
  if (too_long) report_anyway(c, kLineTooLong);
}

const SourcePlace& line_place(const Compilation& c) {
  const size_t from = c.source.line_source;
  return (from == 0 ? c.source.main : c.source.includes[from - 1]).place;
}

SourcePlace& line_place(Compilation& c) {
  return const_cast<SourcePlace&>(line_place(static_cast<const Compilation&>(c)));
}

std::vector<std::string> library_include_folders(dos::Platform& platform) {
  std::vector<std::string> folders;
  std::string list;
  if (platform.environment("VEKINCLUDE", &list)) {
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) folders.push_back(as_folder(list.substr(start, end - start)));
      start = end + 1;
    }
  }
  const std::string self = platform.program_folder();
  if (!self.empty()) folders.push_back(self + "/" VEK_INCLUDE_RELATIVE "/");
  folders.push_back(VEK_SOURCE_INCLUDE_DIR "/");
  return folders;
}

void open_include(Compilation& c) {
  skip_blanks(c);
  char form = 0;
  if (c.source.ch == '"' || c.source.ch == '<') {
    form = static_cast<char>(take_char(c));
    for (char* p = c.source.current_line + c.source.cursor; *p != 0; ++p) {
      if (*p == '"' || *p == '>') *p = 0;
    }
    int at = c.source.cursor;  // take the characters at the cursor afresh
    set_cursor(c, 0);
    set_cursor(c, at);
  }
  // Each failure drops a file's text, so each is reported, whatever was
  // reported just before.
  std::string path;
  const dos::FileKind kind = find_include_file(c, cursor_text(c), form, &path);
  int unit = 0;
  if (kind == dos::FileKind::kOther) {
    report_anyway(c, kIncludeNotRegular);
  } else if (kind == dos::FileKind::kRegular && being_read(c, path)) {
    report_anyway(c, kIncludeCycle);
  } else if (kind == dos::FileKind::kRegular && c.source.includes.size() >= kIncludeDepthLimit) {
    report_anyway(c, kIncludeTooDeep);
  } else if (kind == dos::FileKind::kNone || (unit = c.platform().open(path.c_str(), 'r')) == 0) {
    report_anyway(c, kIncludeOpenFailure);
  } else {
    c.source.includes.emplace_back();
    start_reading(c, c.source.includes.back(), unit, path);
  }
  empty_line(c);
}

}  // namespace vek
