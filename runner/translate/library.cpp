#include "runner/translate/library.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "runner/tools.h"
#include "runner/translate/line_text.h"
#include "runner/translate/translate.h"

namespace runner {
namespace {

bool name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@';
}

// The text of a NASM line before its comment (a ";" outside quotes).
std::string_view code_part(std::string_view line) {
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      return line.substr(0, i);
    }
  }
  return line;
}

// Calls `visit` for every name that begins with "_" in `text`.
template <typename Visit>
void for_each_name(std::string_view text, Visit visit) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '_' || (i > 0 && (name_char(text[i - 1]) || text[i - 1] == '.'))) continue;
    size_t end = i;
    while (end < text.size() && name_char(text[end])) ++end;
    visit(i, end - i);
    i = end - 1;
  }
}

// Names the compiler writes for the run time itself; they keep their form in
// every module, the program's and the library's.
bool run_time_name(const std::string& name) {
  return name == "_VEKSWITCH" || name.compare(0, 8, "_VEKARGC") == 0 || name == kStartupSymbol;
}

// "_VEK" and digits: a label the compiler made.
bool compiler_label(const std::string& name) {
  if (name.size() <= 4 || name.compare(0, 4, "_VEK") != 0) return false;
  return std::all_of(name.begin() + 4, name.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string library_name(const std::string& name, const std::string& module) {
  if (run_time_name(name)) return name;
  if (compiler_label(name)) return "_@" + module + "@" + name.substr(4);
  return "_@" + name.substr(1);
}

}  // namespace

// Every run reads the whole library, so a file is scanned in place: the
// lines and names are views of its text, and the names are sorted once
// rather than kept in sets as they are met.
LibraryFile scan_library_file(const std::string& file, const std::string& text) {
  LibraryFile result;
  result.file = file;
  std::vector<std::string_view> defined, used;
  Lines lines(text);
  for (std::string_view whole; lines.next(whole);) {
    const std::string_view line = code_part(whole);
    // A label starts its line.
    if (!line.empty() && line[0] == '_') {
      size_t end = 0;
      while (end < line.size() && name_char(line[end])) ++end;
      defined.push_back(line.substr(0, end));
    }
    for_each_name(line, [&](size_t at, size_t length) { used.push_back(line.substr(at, length)); });
  }
  // The names defined, each once, in the order they are first defined.
  std::vector<std::string_view> sorted_defined = defined;
  std::sort(sorted_defined.begin(), sorted_defined.end());
  sorted_defined.erase(std::unique(sorted_defined.begin(), sorted_defined.end()),
                       sorted_defined.end());
  std::vector<bool> listed(sorted_defined.size(), false);
  for (std::string_view name : defined) {
    size_t at =
        static_cast<size_t>(std::lower_bound(sorted_defined.begin(), sorted_defined.end(), name) -
                            sorted_defined.begin());
    if (!listed[at]) {
      listed[at] = true;
      result.defines.emplace_back(name);
    }
  }
  // The names used and not defined, each once, in order.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  for (std::string_view name : used) {
    if (!std::binary_search(sorted_defined.begin(), sorted_defined.end(), name)) {
      result.needs.emplace_back(name);
    }
  }
  return result;
}

bool Library::load(const std::string& dir, std::string* error) {
  DIR* folder = opendir(dir.c_str());
  if (!folder) {
    *error = "run-time folder unreadable: " + dir;
    return false;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".asm") == 0) names.push_back(name);
  }
  closedir(folder);
  std::sort(names.begin(), names.end());
  std::string epilog;
  if (read_file(dir + "/" + kEpilogFile, &epilog)) {
    for (const std::string& symbol : scan_library_file(kEpilogFile, epilog).defines) {
      epilog_.insert(symbol);
    }
  }
  for (const std::string& name : names) {
    std::string text;
    if (!read_file(dir + "/" + name, &text)) {
      *error = "run-time file unreadable: " + dir + "/" + name;
      return false;
    }
    files_.push_back(scan_library_file(name, text));
    for (const std::string& symbol : files_.back().defines) {
      auto placed = by_symbol_.emplace(symbol, files_.size() - 1);
      if (!placed.second) {
        *error = "run-time files " + files_[placed.first->second].file + " and " + name +
                 " both define " + symbol;
        return false;
      }
    }
  }
  return true;
}

const LibraryFile* Library::defining(const std::string& symbol) const {
  auto found = by_symbol_.find(symbol);
  return found == by_symbol_.end() ? nullptr : &files_[found->second];
}

std::string Library::serving(const std::string& name) const {
  std::string symbol = run_time_name(name) ? name : "_@" + name.substr(1);
  if (defining(symbol)) return symbol;
  std::vector<std::string> longer = lengthened(name);
  return longer.size() == 1 ? longer[0] : "";
}

std::vector<std::string> Library::lengthened(const std::string& name) const {
  std::vector<std::string> found;
  if (name.size() != 1 + kDialectNameChars || name[0] != '_' || run_time_name(name)) return found;
  const std::string start = "_@" + name.substr(1);
  for (auto it = by_symbol_.upper_bound(start);
       it != by_symbol_.end() && it->first.compare(0, start.size(), start) == 0; ++it) {
    // A further "@" marks a label the compiler made, not a C name.
    if (it->first.find('@', start.size()) == std::string::npos) found.push_back(it->first);
  }
  return found;
}

LibraryModuleText translate_library_module(const std::string& module, const std::string& name) {
  LibraryModuleText result;
  result.text = "; library module " + name + ", compiled by vek, translated by vek2nasm\n";
  int number = 0;
  std::vector<LineTranslation> translated;
  Lines lines(module);
  for (std::string_view view; lines.next(view);) {
    const std::string line(view);
    ++number;
    LineTranslation t = translate_line(line);
    if (t.kind == LineKind::kError) {
      result.error =
          "line " + std::to_string(number) + ": cannot translate (" + t.error + "): " + line;
      return result;
    }
    if (t.kind == LineKind::kExtern && t.name == kStartupSymbol) {
      result.error = "line " + std::to_string(number) + ": a library module must not define main";
      return result;
    }
    translated.push_back(t);
  }
  reserve_zero_fill(&translated);
  bool in_bss = false;
  for (const LineTranslation& t : translated) {
    if (t.kind != LineKind::kCode) continue;
    result.text += section_before(t, &in_bss);
    std::string renamed;
    size_t copied = 0;
    for_each_name(t.nasm, [&](size_t at, size_t length) {
      // A name that begins with "__" reaches NASM as "$name"; its library
      // name begins with "_@" and needs no "$", which goes with the old name.
      size_t from =
          at > 0 && t.nasm[at - 1] == '$' && t.nasm.compare(at, 2, "__") == 0 ? at - 1 : at;
      renamed +=
          t.nasm.substr(copied, from - copied) + library_name(t.nasm.substr(at, length), name);
      copied = at + length;
    });
    result.text += renamed + t.nasm.substr(copied) + "\n";
  }
  // The next file included carries on in the image.
  if (in_bss) result.text += "section .text\n";
  result.ok = true;
  return result;
}

const char* default_runtime_dir() { return VEK_RUNTIME_DIR; }

}  // namespace runner
