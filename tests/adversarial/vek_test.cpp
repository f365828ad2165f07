// The compiler on hostile sources and command lines: every run ends in
// bounded time, with the status and console message its cause calls for, and
// without a sanitizer report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "child.h"

namespace adversarial {
namespace {

std::string repeat(const std::string& s, size_t n) {
  std::string r;
  r.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) r += s;
  return r;
}

// Bytes from a fixed generator, without Ctrl-Z (which would end the file).
std::string garbage(size_t n) {
  std::string r;
  uint32_t x = 12345;
  while (r.size() < n) {
    x = x * 1103515245u + 12345u;
    char ch = static_cast<char>(x >> 16);
    if (ch != 26) r += ch;
  }
  return r;
}

std::string numbered(const std::string& head, int n, const std::string& tail, int from = 0) {
  std::string r;
  for (int i = from; i < from + n; ++i) r += head + std::to_string(i) + tail;
  return r;
}

struct VekCase {
  const char* name;
  std::string source;  // written to prog.c
  int status;
  const char* console;           // text the console must hold
  const char* module = nullptr;  // text standard output must hold
  friend void PrintTo(const VekCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<VekCase> vek_cases() {
  const std::string mb(1u << 20, 'x');
  return {
      // Errors first, then a fatal overflow of the local table by the names
      // of a garbage argument list, reported behind the first.
      {"binary_garbage", garbage(64 * 1024), 1, "**** illegal character"},
      // Each NUL reads as a blank and is reported; int b is still compiled.
      {"nul_bytes", std::string("int a;\0int b;\n\0\0\nmain(){}\n", 25), 1,
       "**** illegal character", "_b DW 0"},
      // A physical line longer than the line buffer is reported, and the
      // rest of it (here the comment's end) passed over.
      {"megabyte_comment_line", "/*" + mb + "*/main(){}\n", 1, "**** line too long", " END\n"},
      {"megabyte_name_line", mb + "\n", 1, "**** "},
      {"nested_parentheses",
       "main(){int i; i=" + repeat("(\n", 100000) + "1" + repeat(")\n", 100000) + ";}\n", 77, "M"},
      {"nested_blocks", "main(){" + repeat("{\n", 100000) + repeat("}\n", 100000) + "}\n", 77, "M"},
      {"nested_unary", "main(){int i; i=" + repeat("-\n", 100000) + "i;}\n", 77, "M"},
      {"nested_not", "main(){int i; i=" + repeat("!\n", 100000) + "i;}\n", 77, "M"},
      {"comment_open_at_end", "int a;\n/* never closed\nmain(){}\n", 0, "", " END\n"},
      {"string_open_at_end", "char *s = \"never closed", 1, "**** no quote"},
      {"character_open_at_end", "int c = 'x", 1, "**** no apostrophe"},
      {"local_symbol_table", "main(){int " + numbered("v", 520, ",\n") + "last;}\n", 7,
       "**** local symbol table overflow"},
      {"loop_stack", "main(){" + repeat("while(1)", 40) + ";}\n", 7, "**** too many active loops"},
      {"literal_queue",
       "main(){\n" + repeat("puts(\"" + std::string(90, 'L') + "\");\n", 400) + "}\n", 7,
       "**** literal queue overflow"},
      {"macro_string_queue", numbered("#define M", 700, " " + std::string(100, 'x') + "\n"), 7,
       "**** macro string queue full"},
      {"staging_buffer", "main(){int i; i=" + numbered("(i*", 140000, ")+\n") + "i;}\n", 1,
       "**** staging buffer overflow", " END\n"},
      {"global_symbol_table", numbered("int g", 4200, ";\n") + "main(){}\n", 1,
       "**** global symbol table overflow", " END\n"},
      {"macro_name_table", numbered("#define D", 1100, " 1\n") + "main(){}\n", 1,
       "**** macro name table full", " END\n"},
      {"case_table", "main(){int i; switch(i){\n" + numbered("case ", 1010, ":\n") + ";}}\n", 1,
       "**** too many cases", " END\n"},
      {"include_missing", "#include \"absent.h\"\nmain(){}\n", 1,
       "**** open failure on include file", "_main"},
      {"include_folder", "#include \"folder\"\nmain(){}\n", 1,
       "**** include file is not a regular file", "_main"},
      {"include_itself", "#include \"prog.c\"\nint x;\nmain(){}\n", 1,
       "**** include file includes itself", "_main"},
      {"include_itself_by_another_spelling", "#include \"folder/../prog.c\"\nmain(){}\n", 1,
       "**** include file includes itself", "_main"},
      // A device that never ends, and a FIFO without a writer, whose open
      // would wait for ever: neither is opened.
      {"include_device", "#include \"/dev/zero\"\nmain(){}\n", 1,
       "**** include file is not a regular file", "_main"},
      {"include_fifo", "#include \"fifo\"\nmain(){}\n", 1,
       "**** include file is not a regular file", "_main"},
  };
}

// Runs argv in a fresh folder that holds the source as prog.c, an empty
// folder named "folder" and a FIFO named "fifo".
ChildResult run_beside_source(const std::string& source, const std::vector<std::string>& argv) {
  ScratchDir dir;
  dir.write("prog.c", source);
  dir.make_folder("folder");
  EXPECT_EQ(mkfifo(dir.path("fifo").c_str(), 0600), 0);
  ChildOptions options;
  options.dir = dir.path();
  return run_child(argv, options);
}

class VekSource : public ::testing::TestWithParam<VekCase> {};

TEST_P(VekSource, EndsWithItsStatus) {
  const VekCase& c = GetParam();
  ChildResult r = run_beside_source(c.source, {VEK_PATH, "prog.c"});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find(c.console), std::string::npos) << r.err.substr(0, 2000);
  if (c.status == 7) {
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.back(), '\a');  // the stop rings the bell
  }
  if (c.module != nullptr) {
    EXPECT_NE(r.out.find(c.module), std::string::npos);
  }
  EXPECT_FALSE(has_sanitizer_report(r.err)) << r.err.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Adversarial, VekSource, ::testing::ValuesIn(vek_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct VekCommandCase {
  const char* name;
  std::vector<std::string> args;  // after the program's path
  std::string stdout_path;        // empty: captured
  int status;
  const char* console;
  friend void PrintTo(const VekCommandCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<VekCommandCase> command_cases() {
  const std::string long_name(10000, 'A');
  return {
      {"output_cannot_be_written", {"prog.c"}, "/dev/full", 7, "output error"},
      {"long_file_argument", {long_name}, "", 7, "argument too long: AAAAAAAAAA"},
      {"long_option_argument", {"-" + long_name, "prog.c"}, "", 7, "argument too long: -AAAAAAAAA"},
      {"many_long_file_arguments", std::vector<std::string>(50, long_name), "", 7,
       "argument too long: "},
  };
}

class VekCommandLine : public ::testing::TestWithParam<VekCommandCase> {};

TEST_P(VekCommandLine, StopsWithStatus7) {
  const VekCommandCase& c = GetParam();
  ScratchDir dir;
  dir.write("prog.c", "int a; main(){ a = 1; }\n");
  ChildOptions options;
  options.dir = dir.path();
  options.stdout_path = c.stdout_path;
  std::vector<std::string> argv = {VEK_PATH};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  ChildResult r = run_child(argv, options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find(c.console), std::string::npos) << r.err;
  EXPECT_FALSE(has_sanitizer_report(r.err)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Adversarial, VekCommandLine, ::testing::ValuesIn(command_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

const char kBanner[] =
    "Quillon Compiler, Tessel Quillon 1.0 -- MS-DOS 8088\n"
    "A one-pass compiler from a subset of K&R C to 8086 assembly text.\n"
    "Free to copy and to use; offered as it is, with no warranty.\n"
    "\n";

// Hostile surroundings made by the shell: a small stack, standard streams
// closed, full or gone. The script runs vek ("$0") on prog.c and ends with
// its status.
struct VekShellCase {
  const char* name;
  std::string source;  // written to prog.c
  const char* script;
  int status;
  std::string console;           // all of standard error, exactly
  const char* module = nullptr;  // text standard output must end with
  friend void PrintTo(const VekShellCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<VekShellCase> shell_cases() {
  const std::string banner = kBanner;
  const std::string plain = "int a; main(){ a = 1; }\n";
  // Far more module text than a pipe holds, so that a write meets the
  // closed end.
  const std::string large = "#asm\n" + repeat(" NOP\n", 400000) + "#endasm\n";
  return {
      {"stack_limit_1024",
       "main(){int i; i=" + repeat("(\n", 100000) + "1" + repeat(")\n", 100000) + ";}\n",
       "ulimit -s 1024 && exec \"$0\" prog.c", 77, banner + "M"},
      {"stack_limit_1024_blocks", "main(){" + repeat("{\n", 100000) + repeat("}\n", 100000) + "}\n",
       "ulimit -s 1024 && exec \"$0\" prog.c", 77, banner + "M"},
      {"stdin_is_a_folder", plain, "exec \"$0\" <folder", 7, banner + "read error\n\a"},
      {"stdin_closed", plain, "exec \"$0\" <&-", 7, banner + "read error\n\a"},
      {"pipe_closed_by_its_reader", large,
       "{ \"$0\" prog.c; echo $? >status; } | true; exit $(cat status)", 7,
       banner + "output error\a"},
      {"stdout_closed", plain, "exec \"$0\" prog.c >&-", 7, banner + "output error\a"},
      {"console_full", plain, "exec \"$0\" prog.c 2>/dev/full", 7, "", " END\n"},
      {"console_closed", plain, "exec \"$0\" prog.c 2>&-", 7, "", " END\n"},
      {"console_full_after_errors", "int a\nmain(){ a = 1 }\n", "exec \"$0\" prog.c 2>/dev/full", 7,
       "", " END\n"},
  };
}

class VekShell : public ::testing::TestWithParam<VekShellCase> {};

TEST_P(VekShell, EndsWithItsStatusAndMessage) {
  const VekShellCase& c = GetParam();
  ChildResult r = run_beside_source(c.source, {"/bin/sh", "-c", c.script, VEK_PATH});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
  EXPECT_EQ(r.err, c.console) << r.err.substr(0, 2000);
  if (c.module != nullptr) {
    ASSERT_GE(r.out.size(), std::strlen(c.module));
    EXPECT_EQ(r.out.substr(r.out.size() - std::strlen(c.module)), c.module);
  }
}

INSTANTIATE_TEST_SUITE_P(Adversarial, VekShell, ::testing::ValuesIn(shell_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adversarial
