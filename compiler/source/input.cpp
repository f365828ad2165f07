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
// 126 characters and the terminator; a longer physical line comes in pieces.
constexpr int kReadSize = kLineSize - 1;
// An include file that includes another gives itself up; a file including
// itself (or two including each other) would so be read forever. As with the
// handles DOS gives a program, a chain of more than this many include files
// opened from include files fails to open.
constexpr int kIncludeChainLimit = 13;

constexpr const char kStandardInputName[] = "<stdin>";
constexpr const char kOpenError[] = "open error on ";
constexpr const char kReadError[] = "read error";
constexpr const char kArgumentTooLong[] = "argument too long: ";
constexpr const char kSourceSuffix[] = ".C";
constexpr const char kModuleSuffix[] = ".MAC";
constexpr int kBaseLimit = 10;  // characters of the output's base name
constexpr int kArgumentSize = kLineSize;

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

// The name as written first, relative to the current folder; only when that
// fails, a quoted name beside the file that holds the #include, a name in
// angle brackets in the library's folders. *path gets the name the file was
// opened by. Confined (-r), a name opens only inside the folders searched:
// one that is absolute or climbs with ".." opens nothing, the current
// folder is not tried, and a quoted name is looked for beside the including
// file, in the main source's folder, then in the library's folders (where
// vekrun -d puts the program's drive folder).
int open_include_file(Compilation& c, const char* name, char form, bool from_include,
                      std::string* path) {
  auto try_open = [&](const std::string& prefix) {
    *path = prefix + name;
    return c.platform().open(path->c_str(), 'r');
  };
  const bool confined = c.options.confined_includes;
  if (confined && (name[0] == '/' || climbs(name))) return 0;
  int unit = confined ? 0 : try_open("");
  if (unit != 0 || name[0] == '/') return unit;
  // Confined, a name written without quotes or brackets is searched for as
  // a quoted one: the current folder is no place of its own.
  const bool quoted = form == '"' || (confined && form == 0);
  if (quoted) {
    const std::string& holder = (from_include ? c.source.include : c.source.main).folder;
    if (confined) {
      unit = try_open(holder);
      if (unit == 0) unit = try_open(c.source.main.folder);
    } else if (!holder.empty()) {
      unit = try_open(holder);
    }
  }
  if (form == '<' || (confined && quoted && unit == 0)) {
    for (const std::string& library : c.source.library_folders) {
      unit = try_open(library);
      if (unit != 0) break;
    }
  }
  return unit;
}
// The first NUL byte of the n bytes a line read stored (n below kLineSize),
// or nullptr. Lines are short: with SSE2 sixteen bytes are tested at once
// up to the first NUL, which is at the latest the terminator at n.
const char* first_nul(const char* line, int n) {
#if defined(__SSE2__)
  static_assert((kReadSize - 2) / 16 * 16 + 16 <= kLineSize,
                "every block tested lies in the line buffer");
  for (int i = 0;; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
    const unsigned found =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
    if (found != 0) {
      const int at = i + __builtin_ctz(found);
      return at < n ? line + at : nullptr;
    }
  }
#else
  return static_cast<const char*>(std::memchr(line, 0, static_cast<size_t>(n)));
#endif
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

void read_line(Compilation& c) {
  poll_console(c.emit);
  if (c.source.main.unit == -1) open_next_source_file(c);
  if (c.source.end_of_input) return;
  const bool from_include = c.source.include.unit != -1;
  SourceFile& file = from_include ? c.source.include : c.source.main;
  // Typed source: what was written so far shows before the wait for a line.
  if (file.console) flush_output(c.emit);
  int n = c.platform().read_line(file.unit, c.source.current_line, kReadSize);
  if (n == 0) {
    if (c.platform().read_failed(file.unit)) read_error(c);
    c.platform().close(file.unit);
    file.unit = -1;
    if (from_include) c.source.include_chain = 0;
    c.source.current_line[0] = 0;
    move_cursor_to(c, c.source.current_line);
    return;
  }
  SourcePlace& place = file.place;
  if (place.at_line_start) ++place.line;
  place.at_line_start = c.source.current_line[n - 1] == '\n';
  c.source.line_from_include = from_include;
  // A NUL byte would end the line there and drop the rest unseen: it reads
  // as a blank, and the first of a line is reported.
  char* const line = c.source.current_line;
  const char* const nul = first_nul(line, n);
  if (nul != nullptr) std::replace(line + (nul - line), line + n, '\0', ' ');
  if (c.options.listing_unit != 0) {
    // Listed into the module, the line becomes an assembler comment.
    if (c.options.listing_unit == c.emit.output_unit)
      write_char(c.emit, ';', c.options.listing_unit);
    write_str(c.emit, line, c.options.listing_unit);
  }
  move_cursor_to(c, line);
  if (nul != nullptr) {
    set_cursor(c, static_cast<int>(nul - line));  // the marker under it
    report_anyway(c, "illegal character");
    set_cursor(c, 0);
  }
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
  const bool from_include = c.source.include.unit != -1;
  int unit = 0;
  std::string path;
  if (!from_include || c.source.include_chain < kIncludeChainLimit) {
    unit = open_include_file(c, cursor_text(c), form, from_include, &path);
  }
  // Only one include file is read at a time: one still open is given up.
  if (from_include) c.platform().close(c.source.include.unit);
  c.source.include_chain = from_include && unit != 0 ? c.source.include_chain + 1 : 0;
  if (unit != 0) {
    start_reading(c, c.source.include, unit, path);
  } else {
    c.source.include.unit = -1;
    error(c, "open failure on include file");
  }
  empty_line(c);
}

}  // namespace vek
