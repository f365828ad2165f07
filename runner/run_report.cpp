/*
 * Turns command-line words into RunOptions and a finished RunResult into text. parse_run_option
 * returns how many words it used, by which the caller can advance, or 0 for an option it refuses.
 * The other functions only build strings from their arguments.
 */
#include "runner/run_report.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace runner {

int parse_run_option(int argc, char** argv, int i, RunOptions* options, bool* count) {
  const char* option = argv[i];
  if (!std::strcmp(option, "-s")) {
    options->strict = true;
    return 1;
  }
  if (!std::strcmp(option, "-c")) {
    *count = true;
    return 1;
  }
  if (!std::strcmp(option, "-l")) {
    options->linked_files = true;
    return 1;
  }
  // From here on each option needs a value, so one standing last is refused.
  if (i + 1 >= argc) return 0;
  const char* value = argv[i + 1];
  if (!std::strcmp(option, "-d")) {
    // An empty root would mean no drive at all, so it is refused.
    if (!value[0]) return 0;
    options->root = value;
    return 2;
  }
  if (!std::strcmp(option, "-e")) {
    const char* equals = std::strchr(value, '=');
    // The name must not be empty, but the value may be: "X=" passes and "=X" does not.
    if (!equals || equals == value) return 0;
    options->environment.push_back(value);
    return 2;
  }
  bool budget = !std::strcmp(option, "-b");
  bool file_size = !std::strcmp(option, "-f");
  bool written = !std::strcmp(option, "-w");
  if (!budget && !file_size && !written && std::strcmp(option, "-t")) return 0;
  char* end = nullptr;
  // strtoull sets errno on overflow but never clears it, so an old error would otherwise refuse a
  // good number.
  errno = 0;
  unsigned long long number = std::strtoull(value, &end, 10);
  // The minus sign needs its own test because strtoull accepts "-1" and returns a huge positive
  // number.
  if (errno || end == value || *end || number == 0 || value[0] == '-') return 0;
  if (budget) {
    options->budget = number;
    return 2;
  }
  if (file_size || written) {
    // Both values are in MiB, so the caps are 4 GiB and 1 TiB; "-f 32" stores 33554432 bytes.
    if (number > (file_size ? 4096u : 1048576u)) return 0;
    (file_size ? options->file_size_limit : options->write_limit) = uint64_t{number} << 20;
    return 2;
  }
  // One day at most.
  if (number > 86400) return 0;
  options->seconds = static_cast<unsigned>(number);
  return 2;
}

std::string dos_program_name(const std::string& path, const std::string& extension) {
  // Without a slash rfind gives npos, and npos + 1 is 0, so the whole path is the name.
  std::string name = path.substr(path.rfind('/') + 1);
  // "src/hello.c" with ".COM" becomes "HELLO.COM"; a name without a dot is kept whole before the
  // extension is added.
  if (!extension.empty()) name = name.substr(0, name.rfind('.')) + extension;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Each argument brings its own leading blank: a, b c and an empty one give ` a "b c" ""`, and no
// arguments give an empty tail.
std::string command_tail(const std::vector<std::string>& args) {
  std::string tail;
  for (const std::string& arg : args) {
    // The start-up splits the tail at blanks and tabs outside double quotes,
    // as DOS C run times do: an argument that is empty or holds a blank or a
    // tab goes in quotes so that the program gets it as one word. One that
    // holds a double quote is already written in DOS's form and stays so.
    const bool quoted = arg.find('"') == std::string::npos &&
                        (arg.empty() || arg.find_first_of(" \t") != std::string::npos);
    tail += quoted ? " \"" + arg + "\"" : " " + arg;
  }
  return tail;
}

std::string count_line(const RunResult& result) {
  return "instructions executed: " + std::to_string(result.instructions) +
         ", DOS bytes: " + std::to_string(result.charged) + "\n";
}

// The labels must be sorted by rising offset for the binary search. Counts of labels that share a
// name are added together.
std::string profile_text(const RunResult& result, const std::vector<FunctionLabel>& labels) {
  const std::string kOutside = "(outside the program's functions)";
  std::map<std::string, uint64_t> by_name;
  uint64_t outside = result.profile_outside;
  for (size_t offset = 0; offset < result.profile.size(); ++offset) {
    uint64_t n = result.profile[offset];
    if (n == 0) continue;
    // The function whose code starts last at or before the offset.
    auto after =
        std::upper_bound(labels.begin(), labels.end(), offset,
                         [](size_t at, const FunctionLabel& label) { return at < label.offset; });
    // Code before the first label belongs to no function. With labels at 100h and 180h, offset
    // 17Fh counts for the first and 0FFh as outside.
    if (after == labels.begin()) {
      outside += n;
    } else {
      by_name[std::prev(after)->name] += n;
    }
  }
  std::vector<std::pair<std::string, uint64_t>> rows(by_name.begin(), by_name.end());
  if (outside) rows.emplace_back(kOutside, outside);
  // Being stable, the sort leaves equal counts in the map's order by name, with the outside row
  // after them.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text = "  instructions   share  function\n";
  for (const auto& [name, n] : rows) {
    char line[64];
    double share = result.instructions ? 100.0 * n / result.instructions : 0;
    // The buffer takes only the two number columns; the name is appended as a string, so its
    // length does not matter.
    std::snprintf(line, sizeof line, "%14llu  %5.1f%%  ", static_cast<unsigned long long>(n),
                  share);
    text += line + name + "\n";
  }
  return text + count_line(result);
}

}  // namespace runner
