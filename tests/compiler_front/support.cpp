/*
 * Runs the compiler for the front-end tests at three depths and turns the results into text they
 * can compare. A test can stop after the preprocessor, run the whole driver on a memory platform,
 * or start the real binary as a child process whose standard streams are files in a given folder.
 * The helpers for files report no failure: a file that cannot be opened reads as empty. Comparison
 * gives an empty string for equal texts and otherwise a list of unequal lines, so a failed check
 * against "" shows the differences.
 */
#include "support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/driver/driver.h"
#include "compiler/source/input.h"
#include "compiler/source/preprocessor.h"
#include "compiler/source/scan.h"

namespace vek::test {

namespace {
// getline drops the line feeds, and a final one adds no empty line: "a\n" and "a" both give the
// single line "a".
std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(s);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}
}  // namespace

std::string line_diff(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  std::vector<std::string> e = split_lines(expected), a = split_lines(actual);
  std::ostringstream d;
  size_t n = std::max(e.size(), a.size());
  for (size_t i = 0; i < n; ++i) {
    const char* el = i < e.size() ? e[i].c_str() : "<none>";
    const char* al = i < a.size() ? a[i].c_str() : "<none>";
    // The strings themselves are compared, not the C strings printed, so lines that differ only
    // behind a NUL are still listed.
    if (i >= e.size() || i >= a.size() || e[i] != a[i]) {
      d << "line " << i + 1 << ": expected [" << el << "] got [" << al << "]\n";
    }
  }
  // Reached when the texts are unequal but split into the same lines, as "a\n" and "a" do.
  if (d.str().empty()) d << "texts differ in their line ends\n";
  return d.str();
}

// Returns the lines gathered so far even when the run is stopped. *stop is written only then, so
// the caller must set it beforehand to tell the two endings apart.
std::vector<std::string> processed_lines(Rig& rig, int* stop) {
  Compilation& c = *rig.c;
  std::vector<std::string> lines;
  try {
    for (;;) {
      preprocess_line(c);
      if (c.source.end_of_input) {
        // A comment left open at the end still delivers the text before it.
        if (c.source.line[0] != 0) lines.push_back(c.source.line.data());
        break;
      }
      // Directives are carried out and not delivered, so a macro defined here can act on later
      // lines.
      if (match(c, "#define")) {
        define_macro(c);
      } else if (match(c, "#include")) {
        open_include(c);
      } else {
        lines.push_back(c.source.line.data());
      }
      empty_line(c);
    }
  } catch (const StopRun& s) {
    if (stop != nullptr) *stop = s.code;
  }
  return lines;
}

InProcessRun run_in_process(const std::vector<std::string>& args, const FileList& files,
                            const std::string& stdin_text) {
  dos::MemoryPlatform platform;
  std::vector<std::string> argv = {"vek"};
  argv.insert(argv.end(), args.begin(), args.end());
  platform.set_arguments(argv);
  for (const auto& file : files) platform.add_file(file.first, file.second);
  platform.set_stdin(stdin_text);
  InProcessRun r;
  r.status = run_compiler(platform);
  r.out = platform.stdout_text();
  const std::string console = platform.console_text();
  const size_t banner_end = console.find("\n\n");  // the banner ends in a blank line
  // Skips both line feeds that end the banner. Without a blank line the whole console text is
  // kept.
  r.reports = banner_end == std::string::npos ? console : console.substr(banner_end + 2);
  return r;
}

// The folder must be an absolute path, because the child opens the paths built from it after its
// chdir. With out_path given, the output stays in that file and r.out is empty.
RunResult run_vek(const std::vector<std::string>& args, const std::string& folder,
                  const std::string& stdin_text, const std::string& out_path) {
  std::string in_path = folder + "/.stdin";
  std::string stdout_path = out_path.empty() ? folder + "/.stdout" : out_path;
  std::string err_path = folder + "/.stderr";
  write_file(in_path, stdin_text);
  pid_t pid = fork();
  if (pid == 0) {
    // Statuses 120, 121 and 122 mark a failed chdir, open and execv. _exit leaves without flushing
    // the stream buffers copied from the test process.
    if (chdir(folder.c_str()) != 0) _exit(120);
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(121);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // No controlling terminal: the keyboard is absent.
    setsid();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(VEK_PATH));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VEK_PATH, argv.data());
    _exit(122);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  RunResult r;
  // A child ended by a signal has no exit status and gives -1.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  if (out_path.empty()) r.out = read_file(stdout_path);
  r.err = read_file(err_path);
  unlink(in_path.c_str());
  unlink(err_path.c_str());
  if (out_path.empty()) unlink(stdout_path.c_str());
  return r;
}

std::string make_temp_folder() {
  // Must be a writable array: mkdtemp puts the real name in place of the X's.
  char templ[] = "/tmp/vekfront.XXXXXX";
  char* made = mkdtemp(templ);
  return made == nullptr ? std::string() : std::string(made);
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream f(path, std::ios::binary);
  f << content;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace vek::test
