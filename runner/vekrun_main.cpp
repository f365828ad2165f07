// vekrun [-b BUDGET] [-d DIR] [-k] PROG.C [ARGS...]
// Compiles PROG.C with vek, translates the module, assembles it with NASM and
// runs it on the emulated 8086 with the arguments as its command tail.
// Standard input and output pass through. Exit status: the program's, or
//   116 the compiler reported errors or stopped, 117 the module cannot be
//   translated, 118 NASM failed, 119 usage or a missing tool,
//   120..125 the emulator's statuses (emulator.h).
// -k keeps the working folder (module, NASM source, listing, .COM) and names it.
// -d DIR is the program's drive C: (by default the current folder).
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/emulator.h"
#include "runner/library.h"
#include "runner/tools.h"
#include "runner/translate.h"

namespace {

constexpr int kStatusCompileFailed = 116;
constexpr int kStatusTranslateFailed = 117;
constexpr int kStatusAssembleFailed = 118;
constexpr int kStatusToolMissing = 119;

int usage() {
  std::fputs("usage: vekrun [-b BUDGET] [-d DIR] [-k] PROG.C [ARGS...]\n", stderr);
  return kStatusToolMissing;
}

bool is_executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The folder holding this executable, or "" when it cannot be told.
std::string own_folder() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = '\0';
  std::string dir(self);
  return dir.substr(0, dir.rfind('/'));
}

// vek sits next to vekrun, or in the build tree's compiler/ folder beside
// runner/, or on PATH.
std::string find_compiler(const std::string& dir) {
  if (!dir.empty()) {
    for (const std::string& candidate : {dir + "/vek", dir + "/../compiler/vek"}) {
      if (is_executable(candidate)) return candidate;
    }
  }
  return "vek";
}

// An installed vekrun finds the run time at its install place relative to its
// own folder (bin/../share/vek/runtime); run from the build tree it uses the
// source tree's runtime/ compiled in.
std::string find_runtime(const std::string& dir) {
  if (!dir.empty()) {
    char full[PATH_MAX];
    const std::string installed = dir + "/" + VEK_RUNTIME_RELATIVE;
    if (realpath(installed.c_str(), full) &&
        access((std::string(full) + "/" + runner::kPrologFile).c_str(), R_OK) == 0) {
      return full;
    }
  }
  return runner::default_runtime_dir();
}

// The compiler writes its banner and its error reports to the console; a
// report's message line starts with "**** ".
bool reports_errors(const std::string& console) {
  return console.compare(0, 5, "**** ") == 0 || console.find("\n**** ") != std::string::npos ||
         console.find("open error on ") != std::string::npos ||
         console.find("usage: vek") != std::string::npos;
}

struct WorkFolder {
  std::string path;
  bool keep = false;
  ~WorkFolder() {
    if (path.empty()) return;
    if (keep) {
      std::fprintf(stderr, "vekrun: files kept in %s\n", path.c_str());
      return;
    }
    for (const char* name :
         {"prog.MAC", "console.txt", "prog.asm", "prog.lst", "nasm.txt", "prog.COM"}) {
      unlink((path + "/" + name).c_str());
    }
    rmdir(path.c_str());
  }
};

bool parse_budget(const char* text, uint64_t* budget) {
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || *end || value == 0 || text[0] == '-') return false;
  *budget = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  runner::RunOptions options;
  options.root = ".";
  WorkFolder work;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (!std::strcmp(argv[i], "-k")) {
      work.keep = true;
    } else if (!std::strcmp(argv[i], "-b") && i + 1 < argc &&
               parse_budget(argv[i + 1], &options.budget)) {
      ++i;
    } else if (!std::strcmp(argv[i], "-d") && i + 1 < argc) {
      options.root = argv[++i];
    } else {
      return usage();
    }
  }
  if (i >= argc) return usage();
  std::string source = argv[i++];
  options.tail = runner::command_tail(std::vector<std::string>(argv + i, argv + argc));
  if (options.tail.size() > runner::kMaxTail) {
    std::fprintf(stderr, "vekrun: arguments too long for a command tail (at most %zu bytes)\n",
                 runner::kMaxTail);
    return kStatusToolMissing;
  }

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vekrun.XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    std::fprintf(stderr, "vekrun: cannot make a working folder in %s\n", pattern.c_str());
    return kStatusToolMissing;
  }
  work.path = buffer.data();
  const std::string module_path = work.path + "/prog.MAC";
  const std::string console_path = work.path + "/console.txt";

  // With its standard output not a terminal, vek writes the module there.
  const std::string self_dir = own_folder();
  std::string compiler = find_compiler(self_dir);
  int status = runner::run_program({compiler, source}, "/dev/null", module_path, console_path);
  std::string console, module;
  runner::read_file(console_path, &console);
  if (status < 0 && compiler == "vek") {
    std::fputs("vekrun: cannot run the compiler vek (not beside vekrun nor on PATH)\n", stderr);
    return kStatusToolMissing;
  }
  if (status != 0 || reports_errors(console) || !runner::read_file(module_path, &module)) {
    std::fwrite(console.data(), 1, console.size(), stderr);
    std::fprintf(stderr, "vekrun: %s did not compile\n", source.c_str());
    return kStatusCompileFailed;
  }

  runner::Translation t = runner::translate_module(module, find_runtime(self_dir));
  if (!t.ok) {
    std::fprintf(stderr, "vekrun: %s: the module cannot be translated: %s\n", source.c_str(),
                 t.error.c_str());
    return kStatusTranslateFailed;
  }
  const std::string asm_path = work.path + "/prog.asm";
  const std::string com_path = work.path + "/prog.COM";
  const std::string messages_path = work.path + "/nasm.txt";
  if (!runner::write_file(asm_path, t.text)) {
    std::fprintf(stderr, "vekrun: cannot write %s\n", asm_path.c_str());
    return kStatusToolMissing;
  }
  status =
      runner::assemble(asm_path, com_path, work.keep ? work.path + "/prog.lst" : "", messages_path);
  if (status != 0) {
    std::string messages;
    runner::read_file(messages_path, &messages);
    std::fwrite(messages.data(), 1, messages.size(), stderr);
    std::fprintf(stderr, status < 0 ? "vekrun: cannot run nasm\n" : "vekrun: nasm failed\n");
    return status < 0 ? kStatusToolMissing : kStatusAssembleFailed;
  }
  std::string image;
  if (!runner::read_file(com_path, &image)) {
    std::fprintf(stderr, "vekrun: cannot read %s\n", com_path.c_str());
    return kStatusAssembleFailed;
  }

  runner::HostIo io;
  runner::RunResult result =
      runner::run_com(std::vector<uint8_t>(image.begin(), image.end()), options, io);
  io.flush();
  if (result.outcome != runner::RunOutcome::kExited) {
    std::fprintf(stderr, "vekrun: %s\n", result.message.c_str());
  }
  return runner::exit_status(result);
}
