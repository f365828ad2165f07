// The error report, its suppression, and the console poll.
#include "compiler/diagnostics/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/driver.h"
#include "compiler/source/preprocessor.h"
#include "compiler/source/scan.h"
#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

const char kBanner[] =
    "Quillon Compiler, Tessel Quillon 1.0 -- MS-DOS 8088\n"
    "A one-pass compiler from a subset of K&R C to 8086 assembly text.\n"
    "Free to copy and to use; offered as it is, with no warranty.\n"
    "\n";

TEST(Error, ShowsTheLineTheMarkerAndTheMessage) {
  // The place line names the current character's column, from 1.
  struct Case {
    int cursor;
    const char* place;
    const char* marker;
  };
  const Case kCases[] = {{0, "<stdin>:1:1: missing token\n", "/\\\n"},
                         {1, "<stdin>:1:2: missing token\n", "/\\\n"},
                         {5, "<stdin>:1:6: missing token\n", "    /\\\n"}};
  for (const Case& k : kCases) {
    Rig rig("abcdefgh\n");
    Compilation& c = *rig.c;
    preprocess_line(c);
    set_cursor(c, k.cursor);
    error(c, "missing token");
    EXPECT_EQ(rig.console(),
              std::string(k.place) + "abcdefgh\n" + k.marker + "**** missing token\n")
        << k.cursor;
    EXPECT_EQ(c.diagnostics.errors_reported, 1);
  }
}

// The first line of a report names the file as it was opened, the line in
// that file and the column; the include file's own while it is read.
TEST(Error, FirstLineSaysWhere) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    FileList files;
    std::string stdin_text;
    const char* reports;  // the console after the banner
  };
  const std::string blanks(120, ' ');
  const Case kCases[] = {
      {"standard input",
       {},
       {},
       "int a;\nint b;\nint 5;\n",
       "<stdin>:3:5: illegal symbol\nint 5;\n   /\\\n**** illegal symbol\n"},
      {"named file, the suffix added",
       {"prog"},
       {{"prog.C", "int a;\n\nint 5;\n"}},
       "",
       "prog.C:3:5: illegal symbol\nint 5;\n   /\\\n**** illegal symbol\n"},
      {"include file, then the main file again",
       {"src/m.c"},
       {{"src/m.c", "int a;\n#include \"inc.h\"\nint 5;\n"}, {"src/inc.h", "int b;\nint 6;\n"}},
       "",
       "src/inc.h:2:5: illegal symbol\nint 6;\n   /\\\n**** illegal symbol\n"
       "src/m.c:3:5: illegal symbol\nint 5;\n   /\\\n**** illegal symbol\n"},
      {"second source file",
       {"a.c", "b.c"},
       {{"a.c", "int a;\nint b;\n"}, {"b.c", "int 5;\n"}},
       "",
       "b.c:1:5: illegal symbol\nint 5;\n   /\\\n**** illegal symbol\n"},
      {"a long line counts once",
       {},
       {},
       "int a;" + blanks + "int 5;\nint 6;\n",
       "<stdin>:1:131: illegal symbol\nint a; int 5;\n          /\\\n**** illegal symbol\n"
       "<stdin>:2:5: illegal symbol\nint 6;\n   /\\\n**** illegal symbol\n"},
  };
  for (const Case& k : kCases) {
    const InProcessRun r = run_in_process(k.args, k.files, k.stdin_text);
    EXPECT_EQ(r.status, kExitErrors) << k.name;
    EXPECT_EQ(r.reports, k.reports) << k.name;
  }
}

// The column is the one in the line as written (a tab is one column), not
// in the squeezed line shown below it, whose marker stays where it was.
TEST(Error, ColumnIsTheOneInTheLineAsWritten) {
  struct Case {
    const char* name;
    const char* source;
    const char* report;  // its first three lines
  };
  const Case kCases[] = {
      {"indented by tabs", "\t\tint 5;\n", "<stdin>:1:7: illegal symbol\nint 5;\n   /\\\n"},
      {"a run of blanks", "int    5;\n", "<stdin>:1:8: illegal symbol\nint 5;\n   /\\\n"},
      {"a comment", "int /* c */ 5;\n", "<stdin>:1:13: illegal symbol\nint  5;\n    /\\\n"},
      {"a macro replaced", "#define ONE 1\nint x = ONE  +;\n",
       "<stdin>:2:15: invalid expression\nint x = 1 +;\n          /\\\n"},
      {"a macro and a tab", "#define LONGNAME int\nLONGNAME\t5;\n",
       "<stdin>:2:10: illegal symbol\nint 5;\n   /\\\n"},
      {"after a comment over lines: in its last line", "int a; /* a comment\n  over */   int 5;\n",
       "<stdin>:2:17: illegal symbol\nint a;  int 5;\n           /\\\n"},
      {"a directive: the raw line", "#foo\n", "<stdin>:1:5: unknown directive #foo\n#foo\n"},
      {"an argument of a macro with parameters, where it was written",
       "#define ID(x) x\nint x =  ID(  ID(1)  +);\n",
       "<stdin>:2:24: invalid expression\nint x = 1 +;\n          /\\\n"},
  };
  for (const Case& k : kCases) {
    const std::string console = compile_string(k.source).console;
    const size_t report = console.find("<stdin>:");
    ASSERT_NE(report, std::string::npos) << k.name;
    EXPECT_EQ(console.substr(report, std::string(k.report).size()), k.report) << k.name;
  }
}

TEST(Error, OnlyTheFirstUntilTheFlagIsCleared) {
  Rig rig("x\n");
  Compilation& c = *rig.c;
  preprocess_line(c);
  error(c, "first");
  error(c, "second");
  c.diagnostics.error_flag = 0;  // what a statement's ";" does
  error(c, "third");
  EXPECT_EQ(rig.console(),
            "<stdin>:1:1: first\nx\n/\\\n**** first\n"
            "<stdin>:1:1: third\nx\n/\\\n**** third\n");
}

TEST(Error, BellAndListingCopy) {
  Rig rig("x\n");
  Compilation& c = *rig.c;
  preprocess_line(c);
  c.options.alarm = 1;
  c.options.listing_unit = dos::kStdout;
  error(c, "bad label");
  EXPECT_EQ(rig.console(), "<stdin>:1:1: bad label\nx\n/\\\n**** bad label\n\a");
  EXPECT_EQ(rig.out(), "<stdin>:1:1: bad label\n/\\\n**** bad label\n");
}

TEST(Error, PauseWaitsForEnterAndEndsAtTheEndOfConsoleInput) {
  Rig rig("x\n");
  Compilation& c = *rig.c;
  preprocess_line(c);
  c.options.pause = 1;
  rig.platform.add_key('a');
  rig.platform.add_key('\n');
  rig.platform.add_key('z');
  error(c, "one");
  EXPECT_EQ(rig.platform.read_key(), 'z');  // the wait took keys up to Enter
  c.diagnostics.error_flag = 0;
  error(c, "two");  // no keys left: does not wait forever
  EXPECT_NE(rig.console().find("**** two\n"), std::string::npos);
}

TEST(Reporters, WriteTheirMessages) {
  Rig rig("abc  ; )\n");
  Compilation& c = *rig.c;
  preprocess_line(c);
  EXPECT_FALSE(need_token(c, "("));
  EXPECT_NE(rig.console().find("**** missing token\n"), std::string::npos);
  c.diagnostics.error_flag = 0;
  illegal_symbol(c);  // skips the name and the blanks after it
  EXPECT_EQ(c.source.ch, ';');
  EXPECT_TRUE(need_token(c, ";"));
  c.diagnostics.error_flag = 0;
  already_defined(c);
  c.diagnostics.error_flag = 0;
  must_be_lvalue(c);
  EXPECT_NE(rig.console().find("**** illegal symbol\n"), std::string::npos);
  EXPECT_NE(rig.console().find("**** already defined\n"), std::string::npos);
  EXPECT_NE(rig.console().find("**** must be lvalue\n"), std::string::npos);
}

TEST(Error, SkipJunkOverPunctuationStopsAtTheNextName) {
  Rig rig("$%& name\n");
  Compilation& c = *rig.c;
  preprocess_line(c);
  skip_junk(c);
  EXPECT_EQ(std::string(cursor_text(c)), "name");
}

TEST(ConsolePoll, CtrlSWaitsForAKeyAndCtrlCStops) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int stop;  // 0: the poll returns
    int keys_left;
  };
  const Case kCases[] = {
      {"no key", {}, 0, 0},
      {"other key ignored", {'q'}, 0, 0},
      {"Ctrl-S then a key", {dos::kCtrlS, 'q', 'r'}, 0, 1},
      {"Ctrl-S at the end of console input", {dos::kCtrlS}, 0, 0},
      {"Ctrl-S then Ctrl-C", {dos::kCtrlS, dos::kCtrlC}, kExitAbort, 0},
      {"Ctrl-C", {dos::kCtrlC}, kExitAbort, 0},
  };
  for (const Case& k : kCases) {
    Rig rig;
    for (int key : k.keys) rig.platform.add_key(key);
    int stop = 0;
    try {
      poll_console(rig.c->emit);
    } catch (const StopRun& s) {
      stop = s.code;
    }
    EXPECT_EQ(stop, k.stop) << k.name;
    int left = 0;
    while (rig.platform.read_key() != -1) ++left;
    EXPECT_EQ(left, k.keys_left) << k.name;
  }
}

TEST(ConsolePoll, CtrlCDuringARunEndsItWith130) {
  dos::MemoryPlatform platform;
  platform.set_arguments({"vek"});
  platform.set_stdin("/* a */\n/* b */\n/* c */\n/* d */\n");
  platform.add_key(dos::kCtrlC, 2);
  EXPECT_EQ(run_compiler(platform), kExitAbort);
  EXPECT_EQ(platform.stdout_text().find(" END"), std::string::npos);
}

TEST(Driver, AFinishedRunWithErrorsReturnsOneAndWritesTheWholeModule) {
  CompileResult r = compile_string("#endif\n");
  EXPECT_EQ(r.status, kExitErrors);
  EXPECT_EQ(line_diff(" INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n", r.text), "");
  EXPECT_NE(r.console.find("#endif\n\n     /\\\n**** no matching #if...\n"), std::string::npos)
      << r.console;
}

// The 300th report is followed by "too many errors" and ends the run with
// status 1; the 299th does not.
TEST(Driver, ThreeHundredErrorsEndTheRun) {
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  for (int errors : {299, 300}) {
    std::string source;
    for (int i = 0; i < errors; ++i) source += "int 5;\n";
    CompileResult r = compile_string(source + "int last;\n");
    EXPECT_EQ(r.status, 1) << errors;
    EXPECT_EQ(count(r.console, "**** illegal symbol\n"), errors);
    const std::string stop =
        "<stdin>:300:5: too many errors\nint 5;\n   /\\\n**** too many errors\n";
    if (errors == 300) {
      ASSERT_GE(r.console.size(), stop.size());
      EXPECT_EQ(r.console.substr(r.console.size() - stop.size()), stop);  // nothing after it
      EXPECT_EQ(r.text.find("_last"), std::string::npos);
    } else {
      EXPECT_EQ(r.console.find("too many errors"), std::string::npos);
      EXPECT_NE(r.text.find("_last DW 0"), std::string::npos);
    }
  }
}

TEST(Driver, ACleanRunWritesTheBannerAlone) {
  CompileResult r = compile_string("");
  EXPECT_EQ(r.console, kBanner);
}

// A failed read is not the end of the source: what follows it was never
// compiled, so no module tail may pass the rest for compiled.
TEST(Driver, ASourceThatCannotBeReadToItsEndStopsWithSeven) {
  for (const char* text : {"", "int x;\n", "main() {\n"}) {
    dos::MemoryPlatform platform;
    platform.set_arguments({"vek"});
    platform.set_stdin(text, /*then_fails=*/true);
    EXPECT_EQ(run_compiler(platform), kExitFatal) << text;
    EXPECT_EQ(platform.console_text(), std::string(kBanner) + "read error\n\a") << text;
    EXPECT_EQ(platform.stdout_text().find(" END"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vek::test
