// Reading source lines and include files, and the listing.
#include "compiler/source/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/driver/driver.h"
#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

using Lines = std::vector<std::string>;

TEST(Input, PhysicalLinesReachTheParser) {
  struct Case {
    const char* name;
    std::string source;
    Lines lines;
  };
  // In the joining row each pair of backslash and line feed vanishes, so a, b, an empty piece and
  // c become "abc" while d stays apart. In the Ctrl-Z row the escape \x1a stops before y, which is
  // no hex digit, so the byte 0x1A opens the second line and the y after it must not be read.
  const Case kCases[] = {
      {"last line without a line feed", "x\ny", {"x", "y"}},
      {"empty file", "", {}},
      {"8,191 characters are one line",
       std::string(8191, 'a') + "\nb\n",
       {std::string(8191, 'a'), "b"}},
      {"so is the last line without its line feed",
       "b\n" + std::string(8191, 'a'),
       {"b", std::string(8191, 'a')}},
      {"a backslash before the line end joins the next line", "a\\\nb\\\n\\\nc\nd\n", {"abc", "d"}},
      {"not a backslash before blanks", "a\\ \nb\n", {"a\\ ", "b"}},
      {"a backslash ending the file stays", "a\\\n", {"a\\"}},
      {"a line comment", "a // b /* c\nd // \"e\n\"f\" // g\n", {"a ", "d ", "\"f\" "}},
      {"a line comment inside a block comment", "a /* // */ b\n", {"a  b"}},
      {"a line comment joined by a backslash", "a // b \\\nc\nd\n", {"a ", "d"}},
      {"carriage return and line feed", "x\r\ny\r\n", {"x", "y"}},
      {"lone carriage return", "x\ry", {"x", "y"}},
      {"Ctrl-Z ends the file", "x\n\x1ay\n", {"x"}},
  };
  for (const Case& k : kCases) {
    // A new rig for each row, so that a comment or file left open by one source cannot reach the
    // next.
    Rig rig(k.source);
    EXPECT_EQ(processed_lines(rig), k.lines) << k.name;
  }
}

TEST(Include, OpensTheNamedFileAndResumesAfterIt) {
  struct Case {
    const char* name;
    const char* source;
    Lines lines;
    bool failure;
  };
  const Case kCases[] = {
      {"quotes", "#include \"inc.h\"\nafter\n", {"inner", "after"}, false},
      {"angle brackets", "#include <inc.h>\nafter\n", {"inner", "after"}, false},
      {"neither: the trailing blank is part of the name",
       "#include spaced.h \nafter\n",
       {"spaced", "after"},
       false},
      {"case-insensitive name", "#include <INC.H>\nafter\n", {"inner", "after"}, false},
      {"include inside an include: the outer file's rest follows the inner",
       "#include \"outer.h\"\nmain2\n",
       {"o1", "inner", "o2", "main2"},
       false},
      {"missing file", "#include \"none.h\"\nafter\n", {"after"}, true},
  };
  for (const Case& k : kCases) {
    Rig rig(k.source);
    rig.platform.add_file("inc.h", "inner\n");
    // The stored name ends in a blank too: without quotes or angle brackets the name runs to the
    // end of the line, so the blank before the line feed is looked up as part of it.
    rig.platform.add_file("spaced.h ", "spaced\n");
    rig.platform.add_file("outer.h", "o1\n#include \"inc.h\"\no2\n");
    EXPECT_EQ(processed_lines(rig), k.lines) << k.name;
    // Looked at after processed_lines, since the messages come out while the source is read.
    // Comparing the search result with the flag also fails a row that reports an error it should
    // not.
    EXPECT_EQ(rig.console().find("**** open failure on include file\n") != std::string::npos,
              k.failure)
        << k.name;
  }
}

// Includes nest: each file's rest follows the file it includes. A file
// that would include one still being read is refused, as is a name that is no regular file; reading
// goes on in the including file, and every refusal is reported, also several in one statement.
TEST(Include, NestsAndRefusesCyclesAndOtherFiles) {
  struct Case {
    const char* name;
    const char* source;
    Lines lines;
    const char* reports;  // the messages, in order
  };
  // A refused include costs its own line and nothing more. For p.h the order is p1, then q1 from
  // q.h, the refusal of p.h there, q2, and back to p2. The n9.h row passes because the first
  // reading has ended when the second begins: the check is on files still being read, not on files
  // seen before.
  const Case kCases[] = {
      {"nine deep, each file's rest after its include",
       "#include \"n1.h\"\nmain\n",
       {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "b9", "b8", "b7", "b6", "b5", "b4",
        "b3", "b2", "b1", "main"},
       ""},
      {"a file including itself",
       "#include \"self.h\"\nafter\n",
       {"s1", "s2", "after"},
       "**** include file includes itself\n"},
      {"two files including each other",
       "#include \"p.h\"\nafter\n",
       {"p1", "q1", "q2", "p2", "after"},
       "**** include file includes itself\n"},
      {"the main file",
       "#include \"main.c\"\nafter\n",
       {"after"},
       "**** include file includes itself\n"},
      {"a file included twice in a row is no cycle",
       "#include \"n9.h\"\n#include \"n9.h\"\n",
       {"a9", "b9", "a9", "b9"},
       ""},
      {"a folder, then a missing file, on one line each",
       "#include \"dir\"\n#include \"none.h\"\nafter\n",
       {"after"},
       "**** include file is not a regular file\n**** open failure on include file\n"},
  };
  for (const Case& k : kCases) {
    Rig rig;
    // The source is a named file here instead of the rig's own text, so that the main.c row can
    // name it in an #include.
    rig.platform.set_arguments({"vek", "main.c"});
    rig.platform.add_file("main.c", k.source);
    for (int i = 1; i <= 9; ++i) {
      const std::string n = std::to_string(i);
      // Files 1 to 8 include their successor between their two lines; n9.h includes nothing and
      // ends the chain.
      const std::string inner = i < 9 ? "#include \"n" + std::to_string(i + 1) + ".h\"\n" : "";
      rig.platform.add_file("n" + n + ".h", "a" + n + "\n" + inner + "b" + n + "\n");
    }
    rig.platform.add_file("self.h", "s1\n#include \"self.h\"\ns2\n");
    rig.platform.add_file("p.h", "p1\n#include \"q.h\"\np2\n");
    rig.platform.add_file("q.h", "q1\n#include \"p.h\"\nq2\n");
    rig.platform.add_folder("dir");
    EXPECT_EQ(processed_lines(rig), k.lines) << k.name;
    std::string reports;
    for (size_t at = rig.console().find("**** "); at != std::string::npos;
         at = rig.console().find("**** ", at + 1)) {
      reports += rig.console().substr(at, rig.console().find('\n', at) + 1 - at);
    }
    // Compared as one string, so a missing, repeated or misplaced message fails the row.
    EXPECT_EQ(reports, k.reports) << k.name;
  }
}

// Include files open at once are bounded: the 33rd is refused, and the
// chain's files all end.
TEST(Include, ThirtyTwoOpenAtOnceTheThirtyThirdRefused) {
  // Both sides of the limit: a chain of 32 passes and one of 33 does not. The main file is outside
  // this count, since it is being read as well in the run that passes.
  for (int depth : {32, 33}) {
    Rig rig;
    rig.platform.set_arguments({"vek", "main.c"});
    rig.platform.add_file("main.c", "#include \"f1\"\nmain\n");
    for (int i = 1; i <= depth; ++i) {
      // The include stands before the file's own line, so e1 is not reached until f2 and the files
      // below it have ended, and the lines arrive deepest first.
      const std::string inner = i < depth ? "#include \"f" + std::to_string(i + 1) + "\"\n" : "";
      rig.platform.add_file("f" + std::to_string(i), inner + "e" + std::to_string(i) + "\n");
    }
    Lines expected;  // the 33rd is never read
    // The same list serves both depths: e32 down to e1, then main. With 33 files f32 goes on after
    // its refused include, and e33 must not appear.
    for (int i = 32; i >= 1; --i) expected.push_back("e" + std::to_string(i));
    expected.push_back("main");
    EXPECT_EQ(processed_lines(rig), expected) << depth;
    EXPECT_EQ(rig.console().find("**** include files nested too deeply\n") != std::string::npos,
              depth == 33);
  }
}

// A name is opened as written first; only when that fails is a quoted name
// looked for beside the file that holds the #include, and a name in angle
// brackets in VEKINCLUDE's folders, then in the library's own folder.
TEST(Include, SearchesTheFoldersInOrder) {
  struct Case {
    const char* name;
    const char* main_source;  // the text of src/main.c
    Lines lines;
    bool failure;
  };
  // Files of the same name carry different text, so the line that arrives tells which folder won:
  // a.h is in lib1 and lib2 and must give "lib1 a", both.h is in lib2 and the installed folder and
  // must give "lib2 both".
  const Case kCases[] = {
      {"as written, from the current folder, before the source's folder",
       "#include \"inc.h\"\n",
       {"current inc"},
       false},
      {"quoted: beside the including file", "#include \"near.h\"\n", {"near"}, false},
      {"quoted: an include file's own includes beside it",
       "#include \"sub/deep.h\"\nafter\n",
       {"deep", "leaf", "after"},
       false},
      {"quoted: not in the library's folders", "#include \"a.h\"\n", {}, true},
      {"angle: the first VEKINCLUDE folder that has it", "#include <a.h>\n", {"lib1 a"}, false},
      {"angle: an empty VEKINCLUDE entry is passed over", "#include <b.h>\n", {"lib2 b"}, false},
      {"angle: VEKINCLUDE before the installed folder",
       "#include <both.h>\n",
       {"lib2 both"},
       false},
      {"angle: the installed folder beside the program",
       "#include <stdio.h>\n",
       {"installed stdio"},
       false},
      {"angle: the source tree's folder last", "#include <tree.h>\n", {"tree"}, false},
      {"angle: not beside the including file", "#include <near.h>\n", {}, true},
      {"nowhere", "#include <none.h>\nafter\n", {"after"}, true},
  };
  // VEK_INCLUDE_RELATIVE must be a string literal, as it is joined to its neighbours at compile
  // time. The closing slash lets file names be added directly.
  const std::string installed = "/opt/vek/bin/" VEK_INCLUDE_RELATIVE "/";
  for (const Case& k : kCases) {
    Rig rig;
    rig.platform.set_arguments({"vek", "src/main.c"});
    // Three entries parted by colons: lib1, an empty one, and lib2 with a slash at its end, which
    // must still lead to lib2/b.h.
    rig.platform.set_environment("VEKINCLUDE", "lib1::lib2/");
    rig.platform.set_program_folder("/opt/vek/bin");
    rig.platform.add_file("src/main.c", k.main_source);
    rig.platform.add_file("inc.h", "current inc\n");
    rig.platform.add_file("src/inc.h", "source inc\n");
    rig.platform.add_file("src/near.h", "near\n");
    // leaf.h exists in src/sub alone. Finding it shows that the search starts beside deep.h, the
    // file that holds the include, and not beside src/main.c.
    rig.platform.add_file("src/sub/deep.h", "deep\n#include \"leaf.h\"\n");
    rig.platform.add_file("src/sub/leaf.h", "leaf\n");
    rig.platform.add_file("lib1/a.h", "lib1 a\n");
    rig.platform.add_file("lib2/a.h", "lib2 a\n");
    rig.platform.add_file("lib2/b.h", "lib2 b\n");
    rig.platform.add_file("lib2/both.h", "lib2 both\n");
    rig.platform.add_file(installed + "both.h", "installed both\n");
    rig.platform.add_file(installed + "stdio.h", "installed stdio\n");
    rig.platform.add_file(VEK_SOURCE_INCLUDE_DIR "/tree.h", "tree\n");
    // Worked out from the platform, so the environment and the program folder have to be set
    // before it, and stored before processed_lines, which does the searching.
    rig.c->source.library_folders = library_include_folders(rig.platform);
    EXPECT_EQ(processed_lines(rig), k.lines) << k.name;
    EXPECT_EQ(rig.console().find("**** open failure on include file\n") != std::string::npos,
              k.failure)
        << k.name;
  }
}

// One run of the compiler with the source on standard input. The module is compared whole but the
// console just at its end, so the banner before the tail does not matter.
struct RunCase {
  const char* name;
  std::vector<std::string> args;
  const char* source;
  const char* text;
  const char* console_tail;
};

void run_case(const RunCase& k) {
  dos::MemoryPlatform platform;
  std::vector<std::string> args = {"vek"};
  args.insert(args.end(), k.args.begin(), k.args.end());
  platform.set_arguments(args);
  platform.set_stdin(k.source);
  run_compiler(platform);
  EXPECT_EQ(line_diff(k.text, platform.stdout_text()), "") << k.name;
  std::string console = platform.console_text();
  std::string tail = k.console_tail;
  // The size test has to come first. For a console shorter than the tail the unsigned subtraction
  // would wrap round, and compare throws on a position past the end.
  EXPECT_TRUE(console.size() >= tail.size() &&
              console.compare(console.size() - tail.size(), tail.size(), tail) == 0)
      << k.name << ":\n"
      << console;
}

// The first line is read (and listed) before the module head is written.
TEST(Listing, ListsEverySourceLine) {
  // With -l1 a source line goes into the module behind a semicolon, a comment to the assembler.
  // The assembly line X therefore appears twice, as "; X" from the listing and as " X" copied.
  // With -l2 the module carries no listing, and the console shows the source, also the line that
  // #ifdef leaves out.
  const RunCase kCases[] = {
      {"-l1 into the module as comments",
       {"-l1"},
       "/* a */\n#asm\n X\n#endasm\n",
       ";/* a */\n INCLUDE PROLOG.H\n;#asm\n; X\n X\n;#endasm\n INCLUDE EPILOG.H\n END\n",
       "\n\n"},
      {"-l1 with an error: marker lines land in the module",
       {"-l1"},
       "#else\n",
       ";#else\n<stdin>:1:6: no matching #if...\n    /\\\n**** no matching #if...\n"
       " INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n",
       "<stdin>:1:6: no matching #if...\n#else\n\n    /\\\n**** no matching #if...\n"},
      {"-l2 to the console",
       {"-l2"},
       "/* a */\n#ifdef X\nskipped\n#endif\n",
       " INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n",
       "/* a */\n#ifdef X\nskipped\n#endif\n"},
  };
  for (const RunCase& k : kCases) run_case(k);
}

// An assembly line keeps its leading blanks, its tab and even a C comment. The words after #asm
// and #endasm on their lines go nowhere.
TEST(AsmBlock, CopiedRawWithBlankLinesPassedOver) {
  const RunCase k = {"asm",
                     {},
                     "#asm rest ignored\n MOV AX,1 ; /* kept */\n\n   \n\tNOP\n#endasm x\n",
                     " INCLUDE PROLOG.H\n MOV AX,1 ; /* kept */\n\tNOP\n INCLUDE EPILOG.H\n END\n",
                     "\n\n"};
  run_case(k);
}

// A whole run: the module and the console after the banner, each compared
// whole, and the status.
struct FilesCase {
  const char* name;
  std::vector<std::string> args;
  FileList files;
  // Read when the arguments name no file; the reports then call it <stdin>.
  std::string stdin_text;
  std::string body;     // the module between its head and tail
  std::string reports;  // the console after the banner
  // The exit status: 1 in the rows that expect a report, 0 in the others.
  int status;
};

void run_files_case(const FilesCase& k) {
  const InProcessRun r = run_in_process(k.args, k.files, k.stdin_text);
  EXPECT_EQ(r.status, k.status) << k.name;
  // Rows write just what lies between the head and the tail. A row with -l1 would not fit, because
  // its first listed line comes before the head.
  const std::string module = " INCLUDE PROLOG.H\n" + k.body + " INCLUDE EPILOG.H\n END\n";
  EXPECT_EQ(line_diff(module, r.out), "") << k.name;
  EXPECT_EQ(r.reports, k.reports) << k.name;
}

// A NUL byte reads as a blank and is reported; the rest of its line is
// compiled (it used to end the line there, silently).
TEST(Input, NulBytesAreReportedAndTheRestOfTheLineKept) {
  // The explicit lengths are needed: built from a bare literal, a std::string would end at the
  // first NUL. The first row has 10 characters in its first line and 23 in its second, so 33; a
  // changed text needs a new count. Columns count in the joined line: after "int x," the NUL is
  // the seventh character, hence 2:7.
  const FilesCase kCases[] = {
      {"inside a statement",
       {},
       {},
       std::string("int x, y;\nt() { x = 1;\0 y = 2; }\n", 33),
       " PUBLIC _x\n_x DW 0\n PUBLIC _y\n_y DW 0\n_VEK1:\n PUBLIC _t\n_t:\n MOV BX,1\n MOV _x,BX\n"
       " MOV BX,2\n MOV _y,BX\n RET\n",
       "<stdin>:2:13: illegal character\nt() { x = 1;  y = 2; }\n\n           /\\\n"
       "**** illegal character\n",
       1},
      {"two at the start of a line, one report",
       {},
       {},
       std::string("\0\0int x;\n", 9),
       " PUBLIC _x\n_x DW 0\n",
       "<stdin>:1:1: illegal character\n  int x;\n\n/\\\n**** illegal character\n",
       1},
      {"in a line joined to the one before",
       {},
       {},
       std::string("int x,\\\n\0y;\n", 12),
       " PUBLIC _x\n_x DW 0\n PUBLIC _y\n_y DW 0\n",
       "<stdin>:2:7: illegal character\nint x, y;\n\n     /\\\n**** illegal character\n",
       1},
      {"in an assembly block",
       {},
       {},
       std::string("#asm\n MOV AX,1\0; c\n#endasm\n", 27),
       " MOV AX,1 ; c\n",
       "<stdin>:2:10: illegal character\n MOV AX,1 ; c\n\n        /\\\n**** illegal character\n",
       1},
  };
  for (const FilesCase& k : kCases) run_files_case(k);
}

// An #asm block ends with the file it stands in: unclosed there it is
// reported, and its last line is ended, so that neither the next file's text
// nor the module tail runs on in the assembly.
TEST(AsmBlock, OpenAtTheEndOfItsFileIsReportedAndEnded) {
  const char kNoEndasm[] = "\n/\\\n**** no #endasm\n";
  const FilesCase kCases[] = {
      {"last line without a line feed",
       {},
       {},
       "#asm\n MOV BX,1",
       " MOV BX,1\n",
       std::string("<stdin>:2:1: no #endasm\n") + kNoEndasm,
       1},
      {"blank lines before the end",
       {},
       {},
       "#asm\n X\n\n  \n",
       " X\n",
       std::string("<stdin>:4:1: no #endasm\n") + kNoEndasm,
       1},
      {"the next file is C again",
       {"a.c", "b.c"},
       {{"a.c", "#asm\n A"}, {"b.c", "int b;\n"}},
       "",
       " A\n PUBLIC _b\n_b DW 0\n",
       std::string("a.c:2:1: no #endasm\n") + kNoEndasm,
       1},
      {"the including file is C again",
       {"m.c"},
       {{"m.c", "#include \"inc.h\"\nint m;\n"}, {"inc.h", "#asm\n I\n"}},
       "",
       " I\n PUBLIC _m\n_m DW 0\n",
       std::string("inc.h:2:1: no #endasm\n") + kNoEndasm,
       1},
      {"closed on the last line", {}, {}, "#asm\n X\n#endasm", " X\n", "", 0},
      // A long line is one line, the backslash at its end the assembler's.
      {"a long line and a backslash copied as they are",
       {},
       {},
       "#asm\n X" + std::string(4000, ' ') + "#endasm\\\n Y\n#endasm\n",
       " X" + std::string(4000, ' ') + "#endasm\\\n Y\n",
       "",
       0},
  };
  for (const FilesCase& k : kCases) run_files_case(k);
}

// A conditional still open when the run ends skipped (or kept) the rest of
// the source without a word: it is reported, once, at the end.
TEST(Conditional, OpenAtTheEndOfTheRunIsReported) {
  const char kNoEndif[] = "\n/\\\n**** no #endif\n";
  // A conditional, unlike an assembly block, outlives its file: the #ifdef opened in a.c skips the
  // whole of b.c, and the report names b.c, where the run ended. In the #else row X is undefined,
  // so a is skipped and b is compiled, yet the open conditional is still reported.
  const FilesCase kCases[] = {
      {"#ifdef",
       {},
       {},
       "#ifdef X\nint a;\n",
       "",
       std::string("<stdin>:2:1: no #endif\n") + kNoEndif,
       1},
      {"#ifndef",
       {},
       {},
       "#ifndef X\nint a;\n",
       " PUBLIC _a\n_a DW 0\n",
       std::string("<stdin>:2:1: no #endif\n") + kNoEndif,
       1},
      {"#else",
       {},
       {},
       "#ifdef X\nint a;\n#else\nint b;\n",
       " PUBLIC _b\n_b DW 0\n",
       std::string("<stdin>:4:1: no #endif\n") + kNoEndif,
       1},
      {"open over the next file",
       {"a.c", "b.c"},
       {{"a.c", "#ifdef X\n"}, {"b.c", "int b;\n"}},
       "",
       "",
       std::string("b.c:1:1: no #endif\n") + kNoEndif,
       1},
      {"closed", {}, {}, "#ifdef X\n#endif\nint a;\n", " PUBLIC _a\n_a DW 0\n", "", 0},
  };
  for (const FilesCase& k : kCases) run_files_case(k);
}

}  // namespace
}  // namespace vek::test
