// Inputs the fuzzers found, compiled in process on the in-memory platform.
// Each once crashed or never ended; each must now finish with its report.
#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/driver.h"
#include "platform/memory_platform.h"

namespace {

struct Compiled {
  int status;
  std::string console;
  std::string module;
};

Compiled compile(const std::string& source, const std::string& include = "") {
  dos::MemoryPlatform p;
  p.set_arguments({"vek", "first.c"});
  p.add_file("first.c", source);
  if (!include.empty()) p.add_file("inc.h", include);
  int status = vek::run_compiler(p);
  return {status, p.console_text(), p.stdout_text()};
}

// The staging buffer filled up before the push of a left operand was staged;
// dropping the push afterwards rewrote text past the end of the buffer and
// wrecked the staging pointer (a crash a few lines later).
TEST(FuzzFinding, PushLostToStagingOverflow) {
  // 140,000 terms take more than the stage's 16 MiB.
  std::string sum = "(i*1)";
  for (int n = 2; n <= 140000; ++n)
    sum += (n % 500 == 0 ? "\n+(i*" : "+(i*") + std::to_string(n) + ")";
  Compiled r = compile("main(){ int i; i = " + sum + " }\n;\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("**** staging buffer overflow"), std::string::npos) << r.console;
  EXPECT_NE(r.module.find(" END\n"), std::string::npos);
}

// An include file that includes itself replaced itself with a fresh copy for
// ever. The include is now refused and reading goes on in the main file.
TEST(FuzzFinding, IncludeFileIncludingItself) {
  Compiled r = compile("#include \"inc.h\"\nint after;\nmain(){}\n", "#include \"inc.h\"\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("**** include file includes itself"), std::string::npos);
  EXPECT_NE(r.module.find("_after"), std::string::npos);
  EXPECT_NE(r.module.find("_main"), std::string::npos);
}

// A chain shorter than the bound is followed to its end: each file of it
// defines its own name before it includes the next.
TEST(FuzzFinding, ShortIncludeChainIsFollowed) {
  dos::MemoryPlatform p;
  p.set_arguments({"vek", "first.c"});
  p.add_file("first.c", "#include \"i1\"\nmain(){}\n");
  for (int i = 1; i <= 5; ++i) {
    p.add_file("i" + std::to_string(i),
               "int v" + std::to_string(i) + ";\n#include \"i" + std::to_string(i + 1) + "\"\n");
  }
  p.add_file("i6", "int v6;\n");
  EXPECT_EQ(vek::run_compiler(p), 0) << p.console_text();
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NE(p.stdout_text().find("_v" + std::to_string(i) + " DW"), std::string::npos) << i;
  }
}

// A negative constant added to an int pointer is doubled; the doubling was a
// left shift of a negative number (undefined behaviour, reported by the
// sanitizer), on either side of the "+".
TEST(FuzzFinding, NegativeConstantScaledForPointer) {
  Compiled r = compile("int *p;\nmain(){ p = p + -3; p = -5 + p; }\n");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_NE(r.module.find(" MOV DX,-6\n ADD BX,DX\n"), std::string::npos) << r.module;
  EXPECT_NE(r.module.find(" MOV DX,-10\n ADD BX,DX\n"), std::string::npos) << r.module;
}

}  // namespace

namespace {

// A goto naming an argument whose type was never declared found an entry of
// identity 0 and took its value (the argument's position) for an index into
// the function's label table, reading past its end. Such a name keeps its
// value as the label number, as before labels had a table; now an
// undeclared argument is an int, at its stack offset (36 - 34 = 2).
TEST(FuzzFinding, GotoToAnUndeclaredArgument) {
  std::string args = "a0";
  for (int n = 1; n <= 17; ++n) args += ", a" + std::to_string(n);
  Compiled r = compile("f(" + args + ") { goto a17; }\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("**** not a label"), std::string::npos) << r.console;
  EXPECT_NE(r.module.find(" JMP _VEK2\n"), std::string::npos) << r.module;
}

// A struct defined again, under its own tag, inside its own member list
// (the untagged struct between them holding the inner one) made a record
// that contained itself: the initialiser's walk over it never ended, or
// ran out of stack. The fuzzer's inputs (reported at their first fault)
// must now finish; written out, the definition is "redefinition of struct
// node".
TEST(FuzzFinding, StructDefinedAgainInsideItself) {
  for (const char* source : {"struct node{int v struct{struct node{int w}u}n}p=",
                             "struct node{struct{struct node{int w}n}n}p="}) {
    EXPECT_EQ(compile(source).status, 1) << source;
  }
  Compiled r = compile("struct node { int v; struct { struct node { int w; } u; } n; } p;\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("**** redefinition of struct node"), std::string::npos) << r.console;
}

}  // namespace
