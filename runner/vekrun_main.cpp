// vekrun [-8] [-O] [-b BUDGET] [-t SECONDS] [-d DIR] [-f MIB] [-w MIB] [-l] [-e NAME=VALUE]...
//        [-s] [-c | -p] [-k] PROG.C [ARGS...]
// vekrun [-8] [-O] [-k] -o PROG.COM PROG.C
// Compiles PROG.C with vek (in C; with -8 in the vek dialect; with -O
// optimised, vek -O), translates
// the module, assembles it with NASM and runs it on the emulated 8086 with
// the arguments as its command tail, or with -o writes the .COM under the name given and does not
// run it. Standard input and output pass through. Exit status: the program's, or
//   116 the compiler reported errors or stopped, 117 the module cannot be
//   translated, 118 NASM failed, 119 usage, a missing tool or a file that
//   cannot be written, 113..115 and 120..125 the emulator's statuses (emulator.h).
// -k keeps the working folder (module, NASM source, listing, .COM) and names
// it; without -k the folder is gone however vekrun ends (see WorkFolder).
// -d DIR is the program's drive C: (by default the current folder), -e,
// -s and -c as vek86 has them; -p writes the instructions per function.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runner/host_io.h"
#include "runner/machine/dos_files.h"
#include "runner/machine/emulator.h"
#include "runner/run_report.h"
#include "runner/tools.h"
#include "runner/translate/library.h"
#include "runner/translate/line_text.h"
#include "runner/translate/translate.h"

namespace {

constexpr int kStatusCompileFailed = 116;
constexpr int kStatusTranslateFailed = 117;
constexpr int kStatusAssembleFailed = 118;
constexpr int kStatusToolMissing = 119;

int usage() {
  std::fputs(
      "usage: vekrun [-8] [-O] [-b BUDGET] [-t SECONDS] [-d DIR] [-f MIB] [-w MIB] [-l]\n"
      "              [-e NAME=VALUE]... [-s] [-c | -p] [-k] PROG.C [ARGS...]\n"
      "       vekrun [-8] [-O] [-k] -o PROG.COM PROG.C\n",
      stderr);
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

// The working folder and the only files vekrun puts in it. A signal handler
// removes them, and a handler may use only async-signal-safe calls (unlink,
// rmdir, kill, waitpid), so every path is built in static storage before a
// handler is installed; this state is process-wide because signals are.
const char* const kWorkFiles[] = {"prog.MAC", "console.txt", "prog.asm",
                                  "prog.lst", "nasm.txt",    "prog.COM"};
constexpr size_t kWorkFileCount = sizeof kWorkFiles / sizeof kWorkFiles[0];
struct WorkPaths {
  char folder[PATH_MAX];
  char files[kWorkFileCount][PATH_MAX];
};
WorkPaths g_work;
volatile sig_atomic_t g_work_exists = 0;
volatile sig_atomic_t g_child = 0;  // the compiler or NASM while one runs

// Signals that end vekrun while the working folder exists: the user's
// Ctrl-C and the usual requests to stop, a closed pipe, and faults.
const int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE, SIGALRM,
                              SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGABRT, SIGSEGV,
                              SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS};

void remove_work_folder() {
  if (!g_work_exists) return;
  g_work_exists = 0;
  for (size_t i = 0; i < kWorkFileCount; ++i) unlink(g_work.files[i]);
  rmdir(g_work.folder);
}

// Stops the running child first, so that it cannot write into the folder
// after it is removed; then the signal's own action ends vekrun (SA_RESETHAND
// restored it), so the parent sees the usual death by that signal.
extern "C" void on_ending_signal(int signal_number) {
  pid_t child = g_child;
  if (child > 0) {
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  remove_work_folder();
  raise(signal_number);
}

void set_ending_signals(bool cleanup) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  for (int s : kEndingSignals) sigaddset(&action.sa_mask, s);
  action.sa_handler = cleanup ? on_ending_signal : SIG_DFL;
  action.sa_flags = cleanup ? SA_RESETHAND : 0;
  for (int s : kEndingSignals) sigaction(s, &action, nullptr);
}

bool fits(const std::string& text) { return text.size() < PATH_MAX; }

// A working folder is named after the vekrun that made it,
// "vekrun.PID.XXXXXX"; one kept (-k) "vekrun-kept.PID.XXXXXX", which no
// later run touches.
constexpr char kWorkPrefix[] = "vekrun.";
constexpr char kKeptPrefix[] = "vekrun-kept.";
// How old a working folder of a vekrun that is gone must be before another
// run removes it: a vekrun in another process namespace, which kill cannot
// see, is long done with its folder by then (the folder goes before the
// program runs).
constexpr time_t kStaleAge = 600;  // seconds

// SIGKILL cannot be caught, so a vekrun killed so leaves its working folder
// behind; the next run removes such folders of this user: named as above,
// their vekrun no longer there, untouched for kStaleAge. Only the files
// vekrun puts there are removed, then the folder if that empties it.
void clear_stale_work_folders(const std::string& tmp) {
  int parent = ::open(tmp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  DIR* dir = fdopendir(parent);
  if (!dir) {
    ::close(parent);
    return;
  }
  const size_t prefix = sizeof kWorkPrefix - 1;
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, kWorkPrefix, prefix) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(name + prefix, &end, 10);
    if (end == name + prefix || *end != '.' || std::strlen(end + 1) != 6 || pid <= 0 ||
        pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
      continue;
    }
    struct stat info;
    if (fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid() || time(nullptr) - info.st_mtime < kStaleAge) {
      continue;
    }
    int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) continue;
    for (const char* file : kWorkFiles) unlinkat(folder, file, 0);
    ::close(folder);
    unlinkat(parent, name, AT_REMOVEDIR);
  }
  closedir(dir);
}

// Makes the working folder under $TMPDIR (or /tmp), after clearing stale
// ones. Signals wait while the folder exists but its paths are not yet
// recorded.
bool make_work_folder(bool keep, std::string* folder) {
  const char* tmp_env = std::getenv("TMPDIR");
  const std::string tmp = tmp_env && *tmp_env ? tmp_env : "/tmp";
  clear_stale_work_folders(tmp);
  std::string pattern =
      tmp + "/" + (keep ? kKeptPrefix : kWorkPrefix) + std::to_string(getpid()) + ".XXXXXX";
  if (!fits(pattern + "/console.txt")) return false;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int s : kEndingSignals) sigaddset(&ending, s);
  sigprocmask(SIG_BLOCK, &ending, &before);
  bool made = mkdtemp(buffer.data()) != nullptr;
  if (made) {
    *folder = buffer.data();
    std::strcpy(g_work.folder, buffer.data());
    for (size_t i = 0; i < kWorkFileCount; ++i) {
      std::strcpy(g_work.files[i], (*folder + "/" + kWorkFiles[i]).c_str());
    }
    g_work_exists = 1;
    if (!keep) set_ending_signals(true);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return made;
}

// Removes the folder when vekrun ends or earlier, or names it under -k.
struct WorkFolder {
  std::string path;
  bool keep = false;
  void finish() {
    if (path.empty()) return;
    if (keep) {
      std::fprintf(stderr, "vekrun: files kept in %s\n", path.c_str());
    } else {
      remove_work_folder();
      set_ending_signals(false);
    }
    path.clear();
  }
  ~WorkFolder() { finish(); }
};

// The C name of a module name: the compiler puts "_" before every name.
std::string c_name(const std::string& name) {
  return name.size() > 1 && name[0] == '_' ? name.substr(1) : name;
}

// Reports a name the program uses and nothing defines, as the user wrote it.
void report_undefined(const std::string& source, const std::string& name) {
  if (name.compare(0, 4, "_VEK") == 0 && name.size() > 4 &&
      name.find_first_not_of("0123456789", 4) == std::string::npos) {
    std::fprintf(stderr,
                 "vekrun: %s: a jump goes to a label that is never defined (the compiler's "
                 "label %s; a goto to a missing label?)\n",
                 source.c_str(), name.c_str());
    return;
  }
  std::fprintf(stderr,
               "vekrun: %s: undefined name %s: the program uses it, but neither the program "
               "nor the run-time library defines it\n",
               source.c_str(), c_name(name).c_str());
}

// NASM's messages, with every "symbol `_x' not defined" turned into the
// report above (once per name); other messages pass as NASM wrote them.
void report_nasm_messages(const std::string& source, const std::string& messages) {
  std::set<std::string> reported;
  runner::Lines lines(messages);
  for (std::string_view text; lines.next(text);) {
    std::string line(text);
    if (lines.ended()) line += '\n';
    size_t open = line.find("symbol `");
    size_t close = open == std::string::npos ? open : line.find('\'', open + 8);
    if (close != std::string::npos && (line.compare(close, 13, "' not defined") == 0 ||
                                       line.compare(close, 11, "' undefined") == 0)) {
      std::string name = line.substr(open + 8, close - open - 8);
      if (reported.insert(name).second) report_undefined(source, name);
      continue;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

// The lines of a text, without their line ends (LF, or CR LF).
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  runner::Lines walker(text);
  for (std::string_view line; walker.next(line);) {
    if (walker.ended() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

// The line of `source` that an #asm block copied into the module as line
// `number`, or 0. The compiler copies a block's lines as they are written,
// in order, so when the lines inside the program's blocks that read as that
// line are as many as the module's lines that do, the k-th of one is the
// k-th of the other. When they are not (the compiler wrote the same text, or
// an included file holds a block), the module's line number stands.
int asm_source_line(const std::string& source, const std::vector<std::string>& module, int number) {
  std::string program;
  if (number < 1 || static_cast<size_t>(number) > module.size() ||
      !runner::read_file(source, &program)) {
    return 0;
  }
  const std::string& text = module[number - 1];
  int k = 0, in_module = 0;
  for (size_t i = 0; i < module.size(); ++i) {
    if (module[i] != text) continue;
    ++in_module;
    if (static_cast<int>(i) < number) ++k;
  }
  std::vector<int> found;
  bool inside = false;
  std::vector<std::string> lines = text_lines(program);
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t first = lines[i].find_first_not_of(" \t");
    std::string word = first == std::string::npos ? "" : lines[i].substr(first);
    if (!inside) {
      inside = word.compare(0, 4, "#asm") == 0;
    } else if (word.compare(0, 7, "#endasm") == 0) {
      inside = false;
    } else if (lines[i] == text) {
      found.push_back(static_cast<int>(i) + 1);
    }
  }
  return static_cast<int>(found.size()) == in_module ? found[k - 1] : 0;
}

// A module that cannot be translated: a line of an #asm block is named by
// its place in the program, anything else by its place in the module.
void report_untranslatable(const std::string& source, const std::string& module,
                           const runner::Translation& t) {
  if (int line = asm_source_line(source, text_lines(module), t.line)) {
    std::fprintf(stderr, "vekrun: %s: line %d: %s: %s\n", source.c_str(), line,
                 t.line_error.c_str(), runner::quoted_line(t.line_text).c_str());
    return;
  }
  std::fprintf(stderr, "vekrun: %s: the module cannot be translated: %s\n", source.c_str(),
               t.error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (!runner::hold_standard_descriptors()) return kStatusToolMissing;
  const auto started = std::chrono::steady_clock::now();
  runner::RunOptions options;
  options.root = ".";
  WorkFolder work;
  const char* output = nullptr;
  const char* mode = "-c";  // vek's switch for C; -8 leaves vek in its dialect
  bool optimize = false;    // -O: vek -O
  bool count = false;
  options.tool = "vekrun";
  bool drive_given = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (!std::strcmp(argv[i], "-k")) {
      work.keep = true;
    } else if (!std::strcmp(argv[i], "-8")) {
      mode = nullptr;
    } else if (!std::strcmp(argv[i], "-O")) {
      optimize = true;
    } else if (!std::strcmp(argv[i], "-p")) {
      options.profile = true;
    } else if (int used = runner::parse_run_option(argc, argv, i, &options, &count)) {
      drive_given = drive_given || !std::strcmp(argv[i], "-d");
      i += used - 1;
    } else if (!std::strcmp(argv[i], "-o") && i + 1 < argc && argv[i + 1][0]) {
      output = argv[++i];
    } else {
      return usage();
    }
  }
  if (i >= argc || (output && i + 1 != argc)) return usage();
  std::string source = argv[i++];
  options.program_name = runner::dos_program_name(source, ".COM");
  options.tail = runner::command_tail(std::vector<std::string>(argv + i, argv + argc));
  if (options.tail.size() > runner::kMaxTail) {
    std::fprintf(stderr, "vekrun: arguments too long for a command tail (at most %zu bytes)\n",
                 runner::kMaxTail);
    return kStatusToolMissing;
  }

  // -t covers the compiler, NASM and the run alike, from vekrun's start.
  std::chrono::steady_clock::time_point deadline_at =
      started + std::chrono::seconds(options.seconds);
  const std::chrono::steady_clock::time_point* deadline = options.seconds ? &deadline_at : nullptr;
  options.started = started;
  auto timed_out = [&](const char* step) {
    std::fprintf(stderr, "vekrun: timed out after %u s %s\n", options.seconds, step);
    return runner::kStatusTimedOut;
  };

  // A drive folder that cannot be used is a bad command line, found before
  // anything is compiled.
  if (!output) {
    runner::MemoryIo unused;
    runner::DosFiles drive(unused);
    std::string why;
    if (!drive.open_root(options.root, &why)) {
      std::fprintf(stderr, "vekrun: %s\n", why.c_str());
      return kStatusToolMissing;
    }
  }

  // A program given a drive folder is one that is not trusted with the
  // host's files: its includes come only from its own folder, the drive
  // folder and the library's folders (vek -r, with the drive folder put
  // first in the list of library folders).
  if (drive_given) {
    if (options.root.find(':') != std::string::npos) {
      std::fprintf(stderr,
                   "vekrun: -d %s: a folder whose name holds ':' cannot be searched "
                   "for includes\n",
                   options.root.c_str());
      return kStatusToolMissing;
    }
    const char* listed = std::getenv("VEKINCLUDE");
    std::string folders = options.root + (listed && *listed ? std::string(":") + listed : "");
    if (setenv("VEKINCLUDE", folders.c_str(), 1) != 0) {
      std::fputs("vekrun: cannot set VEKINCLUDE for the compiler\n", stderr);
      return kStatusToolMissing;
    }
  }

  if (!make_work_folder(work.keep, &work.path)) {
    const char* tmp = std::getenv("TMPDIR");
    std::fprintf(stderr, "vekrun: cannot make a working folder in %s\n",
                 tmp && *tmp ? tmp : "/tmp");
    return kStatusToolMissing;
  }
  const std::string module_path = work.path + "/prog.MAC";
  const std::string console_path = work.path + "/console.txt";

  // With its standard output not a terminal, vek writes the module there.
  const std::string self_dir = own_folder();
  std::string compiler = find_compiler(self_dir);
  // vek reads its options wherever they stand: the mode goes after the source.
  std::vector<std::string> command = {compiler, source};
  if (mode != nullptr) command.push_back(mode);
  if (drive_given) command.push_back("-r");
  if (optimize) command.push_back("-O");
  int status =
      runner::run_program(command, "/dev/null", module_path, console_path, &g_child, deadline);
  if (status == runner::kProgramTimedOut) return timed_out("while compiling");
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
    if (!t.undefined.empty()) {
      report_undefined(source, t.undefined);
    } else {
      report_untranslatable(source, module, t);
    }
    return kStatusTranslateFailed;
  }
  const std::string asm_path = work.path + "/prog.asm";
  const std::string com_path = work.path + "/prog.COM";
  const std::string messages_path = work.path + "/nasm.txt";
  if (!runner::write_file(asm_path, t.text)) {
    std::fprintf(stderr, "vekrun: cannot write %s\n", asm_path.c_str());
    return kStatusToolMissing;
  }
  const std::string listing_path = work.path + "/prog.lst";
  status = runner::assemble(asm_path, com_path, work.keep || options.profile ? listing_path : "",
                            messages_path, &g_child, deadline);
  if (status == runner::kProgramTimedOut) return timed_out("while assembling");
  if (status != 0) {
    std::string messages;
    runner::read_file(messages_path, &messages);
    report_nasm_messages(source, messages);
    std::fprintf(stderr, status < 0 ? "vekrun: cannot run nasm\n" : "vekrun: nasm failed\n");
    return status < 0 ? kStatusToolMissing : kStatusAssembleFailed;
  }
  std::string image;
  if (!runner::read_file(com_path, &image)) {
    std::fprintf(stderr, "vekrun: cannot read %s\n", com_path.c_str());
    return kStatusAssembleFailed;
  }
  if (output) {
    if (!runner::write_file(output, image)) {
      std::fprintf(stderr, "vekrun: cannot write %s\n", output);
      return kStatusToolMissing;
    }
    return 0;
  }

  // -p names the functions by the listing's labels.
  std::vector<runner::FunctionLabel> labels;
  if (options.profile) {
    std::string listing, why;
    if (!runner::read_input_file(listing_path, runner::kMaxListingSize, &listing, &why)) {
      std::fprintf(stderr, "vekrun: %s\n", why.c_str());
      return kStatusAssembleFailed;
    }
    labels = runner::function_labels(listing);
  }

  // The program runs from memory: the folder goes first, so that nothing the
  // emulator does, not even its own crash, can leave it behind.
  work.finish();
  // A closed pipe on the output is a failed write, reported as one.
  std::signal(SIGPIPE, SIG_IGN);
  runner::HostIo io;
  runner::keep_output_on_signals(io);
  runner::RunResult result =
      runner::run_com(std::vector<uint8_t>(image.begin(), image.end()), options, io);
  io.flush();
  if (result.outcome != runner::RunOutcome::kExited) {
    std::fprintf(stderr, "vekrun: %s\n", result.message.c_str());
  }
  std::string report = options.profile ? runner::profile_text(result, labels)
                       : count         ? runner::count_line(result)
                                       : "";
  std::fputs(report.c_str(), stderr);
  return runner::exit_status(result);
}
