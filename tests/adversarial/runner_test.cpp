// vek86 and vekrun on hostile programs, each run as a child process with a
// time limit: whatever the program does, the tool ends with its status and
// message and keeps the output written before.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "child.h"

namespace adversarial {
namespace {

struct HostileCase {
  std::string name;
  std::string file;  // written as PROG.COM (or, with a ".c" tool, PROG.C)
  std::vector<std::string> options;
  int status;
  std::string err;  // what standard error must hold
  std::string out;  // standard output, exactly
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

// Writes "ok" through INT 21h AH=09h, then runs `rest`.
std::string ok_then(const std::string& rest) {
  return bytes({0xBA, 0x09, 0x01, 0xB4, 0x09, 0xCD, 0x21, 0xEB, 0x03}) + "ok$" + rest;
}

std::vector<HostileCase> hostile_coms() {
  std::vector<HostileCase> cases;
  // The openings that made the CPU emulator abort, after some output.
  for (int modrm = 0xD8; modrm <= 0xEF; ++modrm) {
    if (modrm >= 0xE0 && modrm < 0xE8) continue;
    cases.push_back({"far_through_register_" + std::to_string(modrm),
                     ok_then(bytes({0xFF, modrm})),
                     {},
                     125,
                     "vek86: invalid instruction at CS:IP 1000:010C\n",
                     "ok"});
  }
  for (int op : {0x38, 0x39, 0xA6, 0xA7}) {
    cases.push_back({"lock_compare_" + std::to_string(op),
                     ok_then(bytes({0xF0, op, 0x07})),
                     {},
                     125,
                     "vek86: invalid instruction at CS:IP 1000:010C\n",
                     "ok"});
  }
  // INT 21h AH=40h of the F000h zero bytes at 0200h, in a loop: each write
  // costs 61,440 of the budget, so 48 of them fit in 3,000,000.
  const std::string write_loop = bytes(
      {0xBB, 0x01, 0x00, 0xB9, 0x00, 0xF0, 0xBA, 0x00, 0x02, 0xB4, 0x40, 0xCD, 0x21, 0xEB, 0xF1});
  cases.push_back({"runaway_output",
                   write_loop,
                   {"-b", "3000000"},
                   121,
                   "vek86: timed out after 3000000 instructions at CS:IP 1000:010B\n",
                   std::string(48 * 0xF000, '\0')});
  // AH=09h at FF00h: no "$" up to the end of the segment.
  cases.push_back({"dollarless_string",
                   bytes({0xBA, 0x00, 0xFF, 0xB4, 0x09, 0xCD, 0x21}),
                   {},
                   123,
                   "vek86: bad memory access (DOS string at 1000:FF00 has no \"$\" in the "
                   "program's segment) at CS:IP 1000:0105\n",
                   ""});
  cases.push_back(
      {"halt", ok_then(bytes({0xF4})), {}, 114, "vek86: halted at CS:IP 1000:010C\n", "ok"});
  // A NOP put at FFFFh and jumped to: IP wraps to the INT 20h at 0000h.
  cases.push_back(
      {"jump_to_ffff", bytes({0xC6, 0x06, 0xFF, 0xFF, 0x90, 0xE9, 0xF7, 0xFE}), {}, 0, "", ""});
  // POP at SP = FFFFh: the high byte comes from offset 0 (CDh), the status.
  cases.push_back({"sp_wrap",
                   bytes({0xBC, 0xFF, 0xFF, 0x58, 0x88, 0xE0, 0xB4, 0x4C, 0xCD, 0x21}),
                   {},
                   0xCD,
                   "",
                   ""});
  // SP set below the stack area, into the program segment prefix, then
  // pushed: the first push there overflows, however SP was set (MOV SP,2;
  // MOV BX,2 and MOV SP,BX; MOV BX,2 and XCHG BX,SP), before a push can
  // wrap to the top or run over the code.
  const std::string kIntoPsp =
      "vek86: stack overflow (SP 0002h -> 0000h, into the program segment prefix) at CS:IP 1000:";
  cases.push_back({"sp_set_into_psp",
                   bytes({0xBC, 0x02, 0x00, 0x50, 0xEB, 0xFD}),
                   {},
                   115,
                   kIntoPsp + "0104\n",
                   ""});
  cases.push_back({"sp_moved_into_psp",
                   bytes({0xBB, 0x02, 0x00, 0x8B, 0xE3, 0x50, 0xEB, 0xFD}),
                   {},
                   115,
                   kIntoPsp + "0106\n",
                   ""});
  cases.push_back({"sp_exchanged_into_psp",
                   bytes({0xBB, 0x02, 0x00, 0x87, 0xDC, 0x50, 0xEB, 0xFD}),
                   {},
                   115,
                   kIntoPsp + "0106\n",
                   ""});
  // No device answers on a port: IN reads all ones (exit with AL, then with
  // AH after two OUTs), OUT does nothing and says nothing.
  cases.push_back({"in_reads_ones", bytes({0xE4, 0x60, 0xB4, 0x4C, 0xCD, 0x21}), {}, 255, "", ""});
  cases.push_back({"out_ignored_in_word_reads_ones",
                   bytes({0xBA, 0xF8, 0x03, 0x30, 0xC0, 0xEE, 0xE7, 0x80, 0xED, 0x88, 0xE0, 0xB4,
                          0x4C, 0xCD, 0x21}),
                   {},
                   255,
                   "",
                   ""});
  cases.push_back({"runaway_recursion",
                   ok_then(bytes({0xE8, 0xFD, 0xFF})),
                   {},
                   115,
                   "into the program ending at 010Fh) at CS:IP 1000:010C\n",
                   "ok"});
  // A loop that stores into its own code has it translated anew every
  // time round; the default budget still ends it (in about a second).
  cases.push_back({"stores_into_running_code",
                   ok_then(bytes({0xC6, 0x06, 0x11, 0x01, 0x90, 0x90, 0xEB, 0xF8})),
                   {},
                   121,
                   "vek86: timed out after 300000000 instructions at CS:IP 1000:01",
                   "ok"});
  // 15,000 calls of a RET followed by bytes that are no instruction, each at
  // a new place: every one adds an exit to the list handed to the emulator,
  // which is charged, so the default budget ends it (in about 2 s; 8 s
  // uncharged, however small the budget).
  const std::string new_exits =
      bytes({0xBF, 0x00, 0x10, 0xB9, 0x98, 0x3A, 0xC6, 0x05, 0xC3, 0xC6, 0x45, 0x01, 0xFF,
             0xC6, 0x45, 0x02, 0xFF, 0xFF, 0xD7, 0x83, 0xC7, 0x03, 0xE2, 0xEE, 0xCD, 0x20});
  cases.push_back({"ever_new_exits",
                   new_exits,
                   {},
                   121,
                   "vek86: timed out after 300000000 instructions at CS:IP 1000:",
                   ""});
  cases.push_back({"ever_new_exits_small_budget",
                   new_exits,
                   {"-b", "120000"},
                   121,
                   "vek86: timed out after 120000 instructions at CS:IP 1000:",
                   ""});
  cases.push_back({"endless_loop_wall_clock",
                   ok_then(bytes({0xEB, 0xFE})),
                   {"-t", "1", "-b", "100000000000"},
                   121,
                   "vek86: timed out after 1 s at CS:IP 1000:010C\n",
                   "ok"});
  return cases;
}

class HostileCom : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileCom, EndsWithItsStatusAndKeepsTheOutput) {
  const HostileCase& c = GetParam();
  ScratchDir dir;
  dir.write("PROG.COM", c.file);
  std::vector<std::string> argv = {VEK86_PATH};
  argv.insert(argv.end(), c.options.begin(), c.options.end());
  argv.push_back("PROG.COM");
  ChildOptions options;
  options.dir = dir.path();
  options.seconds = 30;
  ChildResult r = run_child(argv, options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, c.status) << r.err;
  // An empty expected text means the run says nothing on standard error.
  if (c.err.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(r.out.size(), c.out.size());
  EXPECT_TRUE(r.out == c.out) << r.out.substr(0, 200);
  EXPECT_FALSE(has_sanitizer_report(r.err)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Adversarial, HostileCom, ::testing::ValuesIn(hostile_coms()),
                         [](const auto& info) { return info.param.name; });

// Files that are no program: each is refused before it is read whole.
TEST(HostileInput, WhatIsNoComIsRefusedWithStatus120) {
  ScratchDir dir;
  dir.make_folder("FOLDER.COM");
  ASSERT_EQ(mkfifo(dir.path("FIFO.COM").c_str(), 0600), 0);
  // 2 GB with no data: a sparse file costs nothing to make.
  int fd = open((dir.path() + "/BIG.COM").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t{2} << 30), 0);
  close(fd);
  struct Case {
    const char* file;
    std::string err;
  };
  const Case kCases[] = {
      {"FOLDER.COM", "vek86: FOLDER.COM is a folder\n"},
      {"BIG.COM", "vek86: BIG.COM is larger than 65024 bytes\n"},
      {"/dev/zero", "vek86: /dev/zero is not a regular file\n"},
      {"FIFO.COM", "vek86: FIFO.COM is not a regular file\n"},  // no writer: opened, not waited on
  };
  for (const Case& c : kCases) {
    ChildOptions options;
    options.dir = dir.path();
    options.seconds = 30;
    ChildResult r = run_child({VEK86_PATH, c.file}, options);
    EXPECT_FALSE(r.timed_out) << c.file;
    EXPECT_EQ(r.status, 120) << c.file;
    EXPECT_EQ(r.err, c.err);
  }
  ChildOptions options;
  options.dir = dir.path();
  ChildResult r = run_child({VEK2NASM_PATH, "FOLDER.COM"}, options);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "vek2nasm: FOLDER.COM is a folder\n");
}

// The names in a folder, "." and ".." left out.
std::vector<std::string> folder_entries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

// 8,000 lines each reserving 128 KiB: NASM would write a 1 GB image.
std::string huge_data_source() {
  std::string source = "main() { }\n#asm\n";
  for (int i = 0; i < 8000; ++i) source += " DW 65535 DUP (0)\n";
  return source + "#endasm\n";
}

// Looking a name up in a folder of 100 entries, in a loop: a name that is
// not there as written makes the whole folder be read, as does a search;
// every entry read is charged, so the budget ends either loop, the default
// one within seconds.
TEST(HostileInput, FolderScansAreCharged) {
  ScratchDir dir;
  for (int i = 0; i < 100; ++i) dir.write("file" + std::to_string(i) + ".txt", "");
  // INT 21h AH=3Dh on MISSING.TXT, and AH=4Eh on *.*, each for ever.
  dir.write("OPENS.COM", bytes({0xBA, 0x0A, 0x01, 0xB8, 0x00, 0x3D, 0xCD, 0x21, 0xEB, 0xF6}) +
                             "MISSING.TXT" + std::string(1, '\0'));
  dir.write("FINDS.COM", bytes({0xBA, 0x0B, 0x01, 0x31, 0xC9, 0xB4, 0x4E, 0xCD, 0x21, 0xEB, 0xF5}) +
                             "*.*" + std::string(1, '\0'));
  for (const char* program : {"OPENS.COM", "FINDS.COM"}) {
    for (const char* budget : {"1000000", "300000000"}) {
      ChildOptions options;
      options.dir = dir.path();
      options.seconds = 30;
      ChildResult r = run_child({VEK86_PATH, "-b", budget, program}, options);
      EXPECT_FALSE(r.timed_out) << program << " " << budget;
      EXPECT_EQ(r.status, 121) << program << " " << budget << ": " << r.err;
      EXPECT_EQ(r.err.find("vek86: timed out after " + std::string(budget) + " instructions"), 0u)
          << r.err;
    }
  }
}

// Short C programs through vekrun; its working folders (in TMPDIR) are gone
// after each, and nothing but them was made.
TEST(HostileInput, CProgramsThroughVekrun) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    int status;
    const char* err;
    const char* out;
  };
  const Case kCases[] = {
      {"far call through a register from C",
       "main() { char code[4]; int *f; puts(\"before\");\n"
       "  code[0] = 255; code[1] = 216; f = code; f(); }\n",
       {},
       125,
       "vekrun: invalid instruction at CS:IP 1000:",
       "before\n"},
      {"runaway recursion",
       "f(n) int n; { return f(n + 1) + 1; }\nmain() { puts(\"deep\"); f(0); }\n",
       {},
       115,
       "vekrun: stack overflow (SP ",
       "deep\n"},
      {"wall clock while waiting for input",
       "main() { puts(\"ask\"); getchar(); }\n",
       {"-t", "1"},
       121,
       "vekrun: timed out after 1 s waiting for input at CS:IP 1000:",
       "ask\n"},
      {"data past the segment",
       huge_data_source(),
       {},
       117,
       "vekrun: PROG.C: line 3: the data reserved passes the 64 KiB segment (more than 65280 "
       "bytes):  DW 65535 DUP (0)\n",
       ""},
  };
  ScratchDir dir;
  // Standard input that never ends nor delivers: a FIFO this process holds
  // open for writing.
  ASSERT_EQ(mkfifo((dir.path() + "/input").c_str(), 0600), 0);
  int writer = open((dir.path() + "/input").c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  dir.make_folder("tmp");
  for (const Case& c : kCases) {
    dir.write("PROG.C", c.source);
    std::vector<std::string> argv = {VEKRUN_PATH};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    argv.push_back("PROG.C");
    ChildOptions options;
    options.dir = dir.path();
    options.stdin_path = dir.path() + "/input";
    options.environment["TMPDIR"] = dir.path() + "/tmp";
    options.seconds = 30;
    ChildResult r = run_child(argv, options);
    EXPECT_FALSE(r.timed_out) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(folder_entries(dir.path() + "/tmp"), std::vector<std::string>()) << c.name;
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"PROG.C", "input", "tmp"}))
        << c.name;
  }
  close(writer);
}

// vekrun -t limits the whole of vekrun: a compiler or an assembler that never
// ends is stopped at the limit as a run is (121), the working folder goes,
// and the time the compiler took is taken from the run's. The tools are
// stand-ins beside a copy of vekrun and on its PATH.
TEST(HostileInput, VekrunTimeLimitCoversEveryStep) {
  ScratchDir dir;
  dir.make_folder("bin");
  dir.make_folder("tmp");
  ChildResult copy = run_child({"/bin/cp", VEKRUN_PATH, dir.path("bin/vekrun")});
  ASSERT_EQ(copy.status, 0) << copy.err;
  dir.write("PROG.C", "main() { puts(\"hi\"); while (1) ; }\n");
  dir.write("sleeper", "#!/bin/sh\nexec sleep 60\n");
  dir.write("slow_vek", "#!/bin/sh\nsleep 2\nexec " + std::string(VEK_PATH) + " \"$@\"\n");
  ASSERT_EQ(chmod(dir.path("sleeper").c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir.path("slow_vek").c_str(), 0755), 0);
  struct Case {
    const char* vek;   // what bin/vek is
    const char* nasm;  // what bin/nasm is: "" for the real one
    const char* seconds;
    int status;
    const char* err;
    const char* out;
    double at_most;  // seconds the whole vekrun may take
  };
  const Case kCases[] = {
      {"sleeper", "", "1", 121, "vekrun: timed out after 1 s while compiling\n", "", 20},
      {VEK_PATH, "sleeper", "1", 121, "vekrun: timed out after 1 s while assembling\n", "", 20},
      // 2 s compiling, then a run that never ends: 3 s in all, not 5.
      {"slow_vek", "", "3", 121, "vekrun: timed out after 3 s at CS:IP 1000:", "hi\n", 4.5},
  };
  const std::string nasm = test_support::find_in_path("nasm");
  ASSERT_FALSE(nasm.empty());
  for (const Case& c : kCases) {
    unlink(dir.path("bin/vek").c_str());
    unlink(dir.path("bin/nasm").c_str());
    std::string vek = c.vek[0] == '/' ? c.vek : dir.path(c.vek);
    ASSERT_EQ(symlink(vek.c_str(), dir.path("bin/vek").c_str()), 0);
    std::string assembler = *c.nasm ? dir.path(c.nasm) : nasm;
    ASSERT_EQ(symlink(assembler.c_str(), dir.path("bin/nasm").c_str()), 0);
    ChildOptions options;
    options.dir = dir.path();
    options.environment["TMPDIR"] = dir.path("tmp");
    options.environment["PATH"] = dir.path("bin") + ":/usr/bin:/bin";
    options.seconds = 30;
    const auto start = std::chrono::steady_clock::now();
    ChildResult r = run_child(
        {dir.path("bin/vekrun"), "-b", "100000000000", "-t", c.seconds, "PROG.C"}, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r.timed_out) << c.vek;
    EXPECT_EQ(r.status, c.status) << c.vek << ": " << r.err;
    EXPECT_EQ(r.err.substr(0, std::strlen(c.err)), c.err) << c.vek;
    EXPECT_EQ(r.out, c.out) << c.vek;
    EXPECT_LT(took.count(), c.at_most) << c.vek;
    EXPECT_EQ(folder_entries(dir.path("tmp")), std::vector<std::string>()) << c.vek;
  }
}

// Under vekrun -d a program includes only from its folder, the drive folder
// and the library's: a host file named in an #include is never opened, so
// none of its lines reach the error reports.
TEST(HostileInput, VekrunDriveConfinesIncludes) {
  ScratchDir dir;
  dir.make_folder("drive");
  dir.make_folder("src");
  dir.write("drive/mine.h", "#define SEVEN 7\n");
  dir.write("secret.h", "a line kept from the program\n");
  dir.write("src/near.h", "#define EIGHT 8\n");
  const std::string body = "main() { return SEVEN + EIGHT; }\n";
  struct Case {
    std::string source;
    int status;
    const char* err;  // what standard error holds
  };
  const Case kCases[] = {
      {"#include \"mine.h\"\n#include \"near.h\"\n" + body, 15, ""},
      {"#include \"" + dir.path("secret.h") + "\"\n" + body, 116, "open failure on include file"},
      {"#include \"../secret.h\"\n" + body, 116, "open failure on include file"},
      {"#include \"/etc/passwd\"\n" + body, 116, "open failure on include file"},
  };
  for (const Case& c : kCases) {
    dir.write("src/PROG.C", c.source);
    ChildOptions options;
    options.dir = dir.path();
    options.seconds = 30;
    ChildResult r = run_child({VEKRUN_PATH, "-d", "drive", "src/PROG.C"}, options);
    EXPECT_EQ(r.status, c.status) << c.source << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("kept from"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("root:"), std::string::npos) << r.err;
  }
  // A drive folder whose name could read as two folders is refused.
  dir.make_folder("a:b");
  ChildOptions options;
  options.dir = dir.path();
  ChildResult r = run_child({VEKRUN_PATH, "-d", "a:b", "src/PROG.C"}, options);
  EXPECT_EQ(r.status, 119);
  EXPECT_EQ(r.err,
            "vekrun: -d a:b: a folder whose name holds ':' cannot be searched for includes\n");
}

// With standard input and output closed, the next descriptors the tool
// opened took their numbers: a file made in a subfolder came out as
// descriptor 1 and got the program's standard output. Descriptors 0 to 2
// are held from the start, so the file holds what was written to it, and a
// closed standard output is a failed write (113), also through vekrun.
TEST(HostileInput, ClosedStandardStreamsAreNotReused) {
  ScratchDir dir;
  dir.make_folder("SUB");
  // Creates SUB\OUT.TXT, writes "file" to it and "stdout" to handle 1, and
  // ends with status 0 without closing the file.
  dir.write("PROG.COM",
            bytes({0xBA, 0x27, 0x01, 0x31, 0xC9, 0xB4, 0x3C, 0xCD, 0x21, 0x89, 0xC3, 0xBA, 0x33,
                   0x01, 0xB9, 0x04, 0x00, 0xB4, 0x40, 0xCD, 0x21, 0xBB, 0x01, 0x00, 0xBA, 0x37,
                   0x01, 0xB9, 0x06, 0x00, 0xB4, 0x40, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21}) +
                "SUB\\OUT.TXT" + std::string(1, '\0') + "filestdout");
  dir.write("PROG.C", "main() { puts(\"lost\"); return 0; }\n");
  const std::vector<std::string> kCommands[] = {{VEK86_PATH, "PROG.COM"}, {VEKRUN_PATH, "PROG.C"}};
  for (const std::vector<std::string>& command : kCommands) {
    ChildOptions options;
    options.dir = dir.path();
    options.seconds = 30;
    ChildResult r =
        run_child({"/bin/sh", "-c", "exec \"$0\" \"$1\" <&- >&-", command[0], command[1]}, options);
    EXPECT_EQ(r.status, 113) << command[0] << ": " << r.err;
    EXPECT_NE(r.err.find(": cannot write the program's output"), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.read("SUB/OUT.TXT"), "file");
}

// Output that cannot be written is a failure with its own status.
TEST(HostileInput, OutputToAFullDeviceFails) {
  ScratchDir dir;
  dir.write("PROG.C", "main() { puts(\"lost\"); return 0; }\n");
  dir.write("PROG.COM", ok_then(bytes({0xCD, 0x20})));
  const std::vector<std::string> kCommands[] = {{VEKRUN_PATH, "PROG.C"}, {VEK86_PATH, "PROG.COM"}};
  for (const std::vector<std::string>& argv : kCommands) {
    ChildOptions options;
    options.dir = dir.path();
    options.stdout_path = "/dev/full";
    options.seconds = 30;
    ChildResult r = run_child(argv, options);
    EXPECT_EQ(r.status, 113) << argv[0] << ": " << r.err;
    EXPECT_NE(r.err.find(": cannot write the program's "), std::string::npos) << r.err;
  }
}

// A run stopped by SIGTERM still delivers what the program wrote, and dies
// of the signal.
TEST(HostileInput, OutputIsKeptWhenARunIsTerminated) {
  ScratchDir dir;
  dir.write("PROG.COM", ok_then(bytes({0xEB, 0xFE})));
  std::string out_path = dir.path() + "/out";
  int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  std::string prog = dir.path() + "/PROG.COM";
  pid_t child = fork();
  if (child == 0) {
    dup2(out, 1);
    execl(VEK86_PATH, VEK86_PATH, "-b", "100000000000", prog.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out);
  usleep(300000);
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  ChildResult cat = run_child({"/bin/cat", out_path}, ChildOptions());
  EXPECT_EQ(cat.out, "ok");
}

}  // namespace
}  // namespace adversarial
