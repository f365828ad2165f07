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
  const Case kCases[] = {
      {"last line without a line feed", "x\ny", {"x", "y"}},
      {"empty file", "", {}},
      {"200 characters are two lines",
       std::string(200, 'a') + "\n",
       {std::string(126, 'a'), std::string(74, 'a')}},
      {"carriage return and line feed", "x\r\ny\r\n", {"x", "y"}},
      {"lone carriage return", "x\ry", {"x", "y"}},
      {"Ctrl-Z ends the file", "x\n\x1ay\n", {"x"}},
  };
  for (const Case& k : kCases) {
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
      {"include inside an include",
       "#include \"outer.h\"\nmain2\n",
       {"o1", "inner", "main2"},
       false},
      {"missing file", "#include \"none.h\"\nafter\n", {"after"}, true},
  };
  for (const Case& k : kCases) {
    Rig rig(k.source);
    rig.platform.add_file("inc.h", "inner\n");
    rig.platform.add_file("spaced.h ", "spaced\n");
    rig.platform.add_file("outer.h", "o1\n#include \"inc.h\"\no2 never read\n");
    EXPECT_EQ(processed_lines(rig), k.lines) << k.name;
    EXPECT_EQ(rig.console().find("**** open failure on include file\n") != std::string::npos,
              k.failure)
        << k.name;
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
  const std::string installed = "/opt/vek/bin/" VEK_INCLUDE_RELATIVE "/";
  for (const Case& k : kCases) {
    Rig rig;
    rig.platform.set_arguments({"vek", "src/main.c"});
    rig.platform.set_environment("VEKINCLUDE", "lib1::lib2/");
    rig.platform.set_program_folder("/opt/vek/bin");
    rig.platform.add_file("src/main.c", k.main_source);
    rig.platform.add_file("inc.h", "current inc\n");
    rig.platform.add_file("src/inc.h", "source inc\n");
    rig.platform.add_file("src/near.h", "near\n");
    rig.platform.add_file("src/sub/deep.h", "deep\n#include \"leaf.h\"\n");
    rig.platform.add_file("src/sub/leaf.h", "leaf\n");
    rig.platform.add_file("lib1/a.h", "lib1 a\n");
    rig.platform.add_file("lib2/a.h", "lib2 a\n");
    rig.platform.add_file("lib2/b.h", "lib2 b\n");
    rig.platform.add_file("lib2/both.h", "lib2 both\n");
    rig.platform.add_file(installed + "both.h", "installed both\n");
    rig.platform.add_file(installed + "stdio.h", "installed stdio\n");
    rig.platform.add_file(VEK_SOURCE_INCLUDE_DIR "/tree.h", "tree\n");
    rig.c->source.library_folders = library_include_folders(rig.platform);
    EXPECT_EQ(processed_lines(rig), k.lines) << k.name;
    EXPECT_EQ(rig.console().find("**** open failure on include file\n") != std::string::npos,
              k.failure)
        << k.name;
  }
}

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
  EXPECT_TRUE(console.size() >= tail.size() &&
              console.compare(console.size() - tail.size(), tail.size(), tail) == 0)
      << k.name << ":\n"
      << console;
}

// The first line is read (and listed) before the module head is written.
TEST(Listing, ListsEverySourceLine) {
  const RunCase kCases[] = {
      {"-l1 into the module as comments",
       {"-l1"},
       "/* a */\n#asm\n X\n#endasm\n",
       ";/* a */\n INCLUDE PROLOG.H\n;#asm\n; X\n X\n;#endasm\n INCLUDE EPILOG.H\n END\n",
       "\n\n"},
      {"-l1 with an error: marker lines land in the module",
       {"-l1"},
       "#else\n",
       ";#else\n    /\\\n**** no matching #if...\n INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n",
       "#else\n\n    /\\\n**** no matching #if...\n"},
      {"-l2 to the console",
       {"-l2"},
       "/* a */\n#ifdef X\nskipped\n#endif\n",
       " INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n",
       "/* a */\n#ifdef X\nskipped\n#endif\n"},
  };
  for (const RunCase& k : kCases) run_case(k);
}

TEST(AsmBlock, CopiedRawWithBlankLinesPassedOver) {
  const RunCase k = {"asm",
                     {},
                     "#asm rest ignored\n MOV AX,1 ; /* kept */\n\n   \n\tNOP\n#endasm x\n",
                     " INCLUDE PROLOG.H\n MOV AX,1 ; /* kept */\n\tNOP\n INCLUDE EPILOG.H\n END\n",
                     "\n\n"};
  run_case(k);
}

}  // namespace
}  // namespace vek::test
