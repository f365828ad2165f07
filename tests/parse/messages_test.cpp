// Every message the parser raises: it is reported, the run ends with status
// 1 and the rest of the source is still compiled; the fatal ones end the run
// with status 7 and no module tail.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/module_text.h"

namespace vek::testing {
namespace {

// Feeds faulty sources to the compiler and checks the console text, the exit status and the module
// text that come back. The tables pair a source with its message; the loops append a further
// definition to each source and look for its data in the output, which tells a run that went on
// from one that stopped. The first table is compiled as the dialect and the second as C. The later
// tests look at how reports follow one another: a fatal one after an ordinary one, the console to
// the last character, and the silence between an error and the next semicolon.
struct MessageCase {
  const char* source;
  const char* message;
};

// A definition after the faulty text shows that compilation went on.
const char kAfter[] = "\nint zz;\n";
// Has to stay the exact output for the definition in kAfter. No case uses the name zz, so finding
// this text can only mean that the appended line was compiled.
const char kAfterText[] = " PUBLIC _zz\n_zz DW 0\n";

TEST(Messages, AreReportedAndCompilationGoesOn) {
  // Some cases rest on a limit or a rule of types. An int has 16 bits, so 70000L cannot be a case
  // value and a bit-field of 17 is out of range. Structs with different tags are different types
  // even when their members agree, and a second definition of a tag is refused even if it repeats
  // the first. A struct is incomplete until its closing brace, so it cannot hold itself as a
  // member.
  const MessageCase kCases[] = {
      // Declarations.
      {"int 5;", "illegal symbol"},
      {"int x; int x;", "already defined"},
      {"char z[-4];", "negative size illegal"},
      {"int v[2] = {1, 2, 3};", "missing token"},
      {"char c = \"x\";", "must assign to char pointer or array"},
      {"int *p = 5;", "cannot assign to pointer"},
      {"int x; int y = x;", "must be constant expression"},
      {"int x", "no semicolon"},
      {"float f;", "float is not supported"},
      {"long long n;", "long long is not supported"},
      {"t() { unsigned long long n; }", "long long is not supported"},
      {"t(l) long l; { switch (l) { case 70000L: ; } }",
       "a case value wider than an int is not supported"},
      {"t() { double d; }", "double is not supported"},
      {"t() { static int n = t(); }", "must be constant expression"},
      {"t() { int m[2][2] = {1, 2, 3, 4, 5}; }", "missing token"},
      {"char s[2] = \"abc\";", "initialiser string too long"},
      {"int m[2][2] = {{1}, [2] = 3};", "designator outside the array"},
      {"t() { int n; static int v[2] = {1, n}; }", "must be constant expression"},
      {"int f(); t() { extern int f; }", "conflicting types for f"},
      {"short char c;", "invalid combination of type words"},
      {"char int x;", "invalid combination of type words"},
      {"size_t n;", "unknown type name size_t"},
      {"void t() { return 1; }", "void function returns a value"},
      {"size_t f(int a) { return a; }", "unknown type name size_t"},
      {"t() { int g; g = 1; wint_t *p; p = 0; }", "unknown type name wint_t"},
      {"typedef int T; T char x;", "invalid combination of type words"},
      {"enum e { A, 5 };", "illegal symbol"},
      // Structs and unions.
      {"struct point { int x, y; } p;\nt() { p.y = p.z; }", "no member z in struct point"},
      {"union u { int i; } v;\nt() { v.k = 1; }", "no member k in union u"},
      {"struct { int a; } s;\nt() { s.b = 1; }", "no member b in untagged struct"},
      {"struct point { int x; } *p;\nt() { p->y = 1; }", "no member y in struct point"},
      {"struct node *p;\nt() { p->v = 1; }", "struct node is incomplete"},
      {"struct node n;", "struct node is incomplete"},
      {"t() { struct node a[2]; }", "struct node is incomplete"},
      {"t() { int g; g.x = 1; }", ". needs a struct or union"},
      {"struct p { int x; } s;\nt() { s->x = 1; }", "-> needs a pointer to a struct or union"},
      {"t() { int *q; q->x = 1; }", "-> needs a pointer to a struct or union"},
      {"struct p { int x; };\nstruct p { int y; };", "redefinition of struct p"},
      {"struct p { int x; };\nstruct p { int x; };", "redefinition of struct p"},
      {"struct p { int x; };\nunion p *q;", "struct p is not a union"},
      {"struct p { int x; int x; };", "duplicate member x"},
      {"struct p { struct q m; };", "member m has an incomplete type"},
      {"struct p { struct p m; };", "member m has an incomplete type"},
      {"struct p { };", "struct p has no members"},
      {"struct p { char c : 3; };", "a bit-field must be int, signed or unsigned"},
      {"struct p { int c : 17; };", "bit-field width out of range"},
      {"struct p { int c : 0; };", "bit-field width out of range"},
      {"struct p { int f : 3; } a;\nt() { int *q; q = &a.f; }",
       "cannot take the address of a bit-field"},
      {"struct p { int x; } a, b;\nt() { a += b; }", "invalid operands of a struct or union"},
      {"union u { int x; } a;\nt() { int g; g = a.x + a; }",
       "invalid operands of a struct or union"},
      {"struct p { int x; } a, b;\nt() { int g; g = a == b; }",
       "invalid operands of a struct or union"},
      {"struct p { int x; } a;\nt() { if (a) a.x = 1; }", "invalid operands of a struct or union"},
      {"struct p { int x; } a;\nt() { int g; g = !a; }", "invalid operands of a struct or union"},
      {"struct p { int x; } a;\nt() { int g; g = *a; }", "invalid operands of a struct or union"},
      {"struct p { int x; } a;\nt() { a = 1; }", "incompatible types in assignment"},
      {"struct p { int x; } a;\nstruct q { int x; } b;\nt() { a = b; }",
       "incompatible types in assignment"},
      // Functions.
      {"5;", "illegal function or declaration"},
      {"f() { } f() { }", "already defined"},
      {"int f; f() { }", "already defined"},
      {"f(a, a) int a; { }", "already defined"},
      {"f(1) { }", "illegal argument name"},
      {"f(a b) int a, b; { }", "no comma"},
      {"f(a) int b; { }", "not an argument"},
      {"int f(int a, char *s);\nt() { f(1); }", "wrong number of arguments"},
      {"int f(void);\nt() { f(1); }", "wrong number of arguments"},
      {"int f(char *s, ...);\nt() { f(); }", "wrong number of arguments"},
      {"int f(int n) { char *p; p = __vargs; }",
       "va_start used in a function with fixed arguments"},
      {"int f(int n, ...) { }\nint g(int n) { return *__vargs; }",
       "va_start used in a function with fixed arguments"},
      {"int f(int n, int n, ...) { }", "already defined"},
      {"f(a) int 5; { }", "illegal symbol"},
      // The report skips the token after the name, so "}" goes on the next line.
      {"f(a, b) int a; int a; { a = b;\n}", "invalid expression"},
      // Statements.
      {"t() { t() }", "no semicolon"},
      {"t() { if 1) ; }", "missing token"},
      {"t() { do ; (1); }", "missing token"},
      {"t() { break; }", "out of context"},
      {"t() { continue; }", "out of context"},
      {"t() { int g; switch (g) { case 1: continue; } }", "out of context"},
      {"t() { case 1: ; }", "not in switch"},
      {"t() { default: ; }", "not in switch"},
      {"t() { int g; switch (g) { default: ; default: ; } }", "multiple defaults"},
      {"t() { int g; switch (g) { case g: ; } }", "must be constant expression"},
      {"t() { goto 5; }", "bad label"},
      {"t() { int i; goto i; }", "not a label"},
      // Expressions.
      {"t() { 1 = 2; }", "must be lvalue"},
      {"t() { 5++; }", "must be lvalue"},
      {"t() { --5; }", "must be lvalue"},
      {"t() { int g; g = &5; }", "illegal address"},
      {"t() { int g; g = g[1]; }", "can't subscript"},
      {"t() { int g; g = 5[1]; }", "can't subscript"},
      {"t() { int g; g = +x; }", "invalid expression"},
      {"t() { int g; g = (1; }", "missing token"},
      {"t() { int g; g = 5 / 0; }", "division by zero"},
      {"t() { int g; g = 5 % 0; }", "division by zero"},
      {"t() { int g; g = sizeof(void); }", "sizeof of an incomplete type"},
      {"extern char s[];\nt() { int g; g = sizeof s; }", "sizeof of an incomplete type"},
      {"t() { int g; g = g ? 1 2; }", "missing token"},
      {"t() { int g; g = (int x) 5; }", "invalid expression"},
  };
  // The checks are EXPECT ones, so a failing case does not hide those after it. The cases have no
  // names, which is why the source is printed with each failure.
  for (const MessageCase& c : kCases) {
    const CompileResult r = compile_string(std::string(c.source) + kAfter);
    EXPECT_TRUE(reported(r, c.message)) << c.source << "\n" << r.console;
    EXPECT_EQ(r.status, 1) << c.source;
    EXPECT_NE(r.text.find(kAfterText), std::string::npos) << c.source << "\n" << r.text;
    // The tail of the module must be there as well: an ordinary error does not cut the output
    // short.
    EXPECT_NE(r.text.find(" END\n"), std::string::npos) << c.source;
  }
}

// The messages of initialisers and declarations in C, where they differ
// from the dialect's or are C's own.
TEST(Messages, OfInitialisersAndDeclarationsInC) {
  // Here an excess value gets a message of its own, where the dialect reports a missing token for
  // the same source. The limits are passed by one: index 3 in an array of 3, a fifth value for 2 *
  // 2 places, a third string for two rows. Inner braces are checked against their own row, so {{1,
  // 2, 3}} is refused although the whole array has room for four.
  const MessageCase kCases[] = {
      {"int v[2] = {1, 2, 3};", "too many initialisers"},
      {"int m[2][2] = {{1, 2, 3}};", "too many initialisers"},
      {"int m[2][2] = {1, 2, 3, 4, 5};", "too many initialisers"},
      {"t() { char s[2][3] = {\"ab\", \"cd\", \"ef\"}; }", "too many initialisers"},
      {"char t[3] = \"abcd\";", "initialiser string too long"},
      {"t() { char t[2][2] = {\"abc\"}; }", "initialiser string too long"},
      {"int v[3] = {[3] = 1};", "designator outside the array"},
      {"int v[3] = {[-1] = 1};", "designator outside the array"},
      {"int x; int v[2] = {1, x};", "must be constant expression"},
      // Its size is counted on the line only: over two lines, constants only.
      {"t() { int n; int v[] = {1,\n n}; }", "must be constant expression"},
      {"struct point { int x, y; };\nstruct point p = {.z = 1};", "no member z in struct point"},
      {"struct point { int x, y; };\nstruct point p = {1, 2, 3};", "too many initialisers"},
      {"union u { int i; char c; };\nt() { union u v = {1, 2}; }", "too many initialisers"},
      {"struct { int x; } s = {[0] = 1};", "designator outside the array"},
      {"struct p { int x; };\nt() { struct p a; int v[2] = {a, 1}; }",
       "incompatible types in assignment"},
      {"int x; char x;", "conflicting types for x"},
      {"int v[2]; int v[3];", "conflicting types for v"},
      {"int f(int); char f(int);", "conflicting types for f"},
      {"int n; t() { extern char *n; }", "conflicting types for n"},
      {"int n; t() { } int n = 1;", "already defined"},
      {"int *p = 5;", "cannot assign to pointer"},  // a 0 would be the null pointer
      // A member that is not an array has no address without "&".
      {"struct r { int n; } v[2];\nint *p[] = {v[1].n};", "illegal address"},
      {"t() { static char *s = 1; }", "cannot assign to pointer"},
      // offsetof, which stddef.h makes of __offsetof.
      {"struct p { int x; };\nint n = __offsetof(struct p, y);", "no member y in struct p"},
      {"struct p { int x; };\nint n = __offsetof(struct p, x.y);", ". needs a struct or union"},
      {"struct q;\nint n = __offsetof(struct q, y);", "struct q is incomplete"},
      {"int n = __offsetof(int, y);", "offsetof needs a struct or union"},
      {"struct p { int a : 3; };\nint n = __offsetof(struct p, a);", "offsetof of a bit-field"},
  };
  for (const MessageCase& c : kCases) {
    // The option "-c" selects C; without it these sources would be judged by the dialect's rules,
    // and several would give other messages.
    const CompileResult r = compile_string(std::string(c.source) + kAfter, {"-c"});
    EXPECT_TRUE(reported(r, c.message)) << c.source << "\n" << r.console;
    EXPECT_EQ(r.status, 1) << c.source;
    EXPECT_NE(r.text.find(kAfterText), std::string::npos) << c.source << "\n" << r.text;
  }
}

TEST(Messages, FileEndingInsideABlock) {
  const CompileResult r = compile_string("int g;\nt() { g = 1;\n");
  EXPECT_TRUE(reported(r, "no final }")) << r.console;
  EXPECT_EQ(r.status, 1);
  // The body is expected complete, as if the brace had been written: the end of the file is
  // reported, but the function and the module are still finished.
  const std::string expected = function_t(" MOV BX,1\n MOV _g,BX\n", " PUBLIC _g\n_g DW 0\n");
  EXPECT_EQ(r.text, expected) << line_diff(expected, r.text);
}

// `count` times the text, a line end after every `per_line`.
std::string lines_of(const std::string& text, int count, int per_line) {
  std::string out;
  // A line end follows the last text of each full group, so a count that is not a multiple of
  // per_line leaves the last line open: 33 texts by 10 give three lines and three texts more.
  // per_line must not be 0, as it divides k.
  for (int k = 0; k < count; ++k) out += text + (k % per_line == per_line - 1 ? "\n" : "");
  return out;
}

TEST(Messages, FatalOnesStopTheRun) {
  // 32 loops may nest. The first source opens 33. The second opens 9 * 4 = 36 with four kinds of
  // statement, switch among them; if one kind were not counted there would be 27, and the message
  // would not come.
  const std::string kCases[][2] = {
      {"int g;\nt() { " + lines_of("while (g) ", 33, 10) + "; }", "too many active loops"},
      {"t() {\n" + lines_of("do for (;;) switch (1) while (1) ", 9, 1) + "; }",
       "too many active loops"},
  };
  for (const auto& c : kCases) {
    const CompileResult r = compile_string(c[0] + kAfter);
    EXPECT_TRUE(reported(r, c[1])) << c[0] << "\n" << r.console;
    EXPECT_EQ(r.status, 7) << c[0];
    // The appended definition must be missing: the run stops at the fatal report and does not read
    // on.
    EXPECT_EQ(r.text.find(kAfterText), std::string::npos) << c[0];
  }
}

// A fatal condition in a statement that already reported an error is
// reported too, after the first report: the run never ends without a word.
TEST(Messages, FatalOnesAreReportedAfterAnErrorOfTheSameStatement) {
  // The source is a std::string because the cases are put together at run time; a plain pointer
  // into such a temporary would dangle once the table is built.
  struct FatalCase {
    std::string source;
    const char* first;
    const char* fatal;
  };
  // 16400 values of two bytes each overflow the 32 KiB literal queue.
  std::string names;
  // Gives ", v0" to ", v519", ten to a line. The names differ, so none is refused as already
  // defined and each asks for an entry of its own in the table of locals.
  for (int k = 0; k < 520; ++k) names += ", v" + std::to_string(k) + (k % 10 == 9 ? "\n" : "");
  // In each source the ordinary error comes first and no semicolon follows it before the fatal
  // condition, so the second report falls where an ordinary one would be dropped. The first joins
  // 1000 literals of 40 characters into one string of 40000 bytes, more than the queue holds. The
  // second spoils one while and then nests 33. The third declares 520 locals after the misplaced
  // 5.
  const FatalCase kCases[] = {
      {"int *p = 5, *q =\n" + lines_of("\"0123456789012345678901234567890123456789\" ", 1000, 1) +
           ";",
       "cannot assign to pointer", "literal queue overflow"},
      {"int g;\nt() { while (g @)\n" + lines_of("while (g) ", 33, 10) + "; }", "missing token",
       "too many active loops"},
      {"t() { int 5" + names + "; }", "illegal symbol", "local symbol table overflow"},
  };
  for (const FatalCase& c : kCases) {
    const CompileResult r = compile_string(c.source + kAfter);
    // The marker in front and the line end behind make the search match a whole report, not a part
    // of a longer one.
    const size_t first = r.console.find(std::string("**** ") + c.first + "\n");
    const size_t fatal = r.console.find(std::string("**** ") + c.fatal + "\n");
    EXPECT_NE(first, std::string::npos) << c.fatal << "\n" << r.console;
    EXPECT_NE(fatal, std::string::npos) << c.fatal << "\n" << r.console;
    // Says nothing by itself if the fatal report is absent, because npos is greater than any
    // position; the check for npos above covers that.
    EXPECT_LT(first, fatal) << c.fatal;
    EXPECT_EQ(r.status, 7) << c.fatal;
    EXPECT_EQ(r.text.find(kAfterText), std::string::npos) << c.fatal;
  }
}

// The whole console of such a run: both reports, then the bell of the stop.
// The first loop ends at the "@" (its body is the bad expression), so the
// other 33 nest (10 on the second line, 12 on the third), and the last of
// them, the 11th of the fourth line, is refused just after its "while".
TEST(Messages, FatalReportAfterAnErrorIsWrittenWhole) {
  // This part ends with a line end of its own, as does the third, since their counts fill the
  // line. The fourth has 11 of 12 and stays open, so a line end is added after it where it is
  // used.
  const std::string second = "t() { while (g @)" + lines_of(" while (g)", 10, 10);
  const std::string third = lines_of("while (g) ", 12, 12);
  const std::string fourth = lines_of("while (g) ", 11, 12) + "; }";
  const CompileResult r = compile_string("int g;\n" + second + third + fourth + "\n");
  EXPECT_EQ(r.status, 7);
  // A report is the position, the source line, a marker and the message. The marker's second
  // character stands under the reported column, so the spaces before it are the column less 2: 14
  // for column 16, where the "@" is, and 104 for column 106. Ten loops of ten characters fill 100
  // columns, and the 11th while takes 101 to 105.
  const std::string expected = "<stdin>:2:16: missing token\n" + second + std::string(14, ' ') +
                               "/\\\n**** missing token\n" +
                               "<stdin>:4:106: too many active loops\n" + fourth + "\n" +
                               std::string(104, ' ') + "/\\\n**** too many active loops\n\a";
  // The console opens with a banner that ends in an empty line, and the comparison starts after
  // it. Without an empty line npos + 2 would wrap round to 1, and the comparison would fail.
  const size_t banner_end = r.console.find("\n\n") + 2;
  EXPECT_EQ(r.console.substr(banner_end), expected);
}

// Reports are dropped until a ";" ends a statement; the empty statement
// counts as one.
TEST(Messages, SemicolonReenablesReports) {
  // Counts the reports of one run by the marker that begins their message line.
  auto reports = [](const std::string& source) {
    const std::string console = compile_string(source).console;
    int n = 0;
    for (size_t at = console.find("**** "); at != std::string::npos;
         at = console.find("**** ", at + 1)) {
      ++n;
    }
    return n;
  };
  // The first source reports 5[1], and the empty statement's semicolon lets 1 = 3 be reported too,
  // so there are two. In the second, the braces hold no semicolon and the error in 1 = 3 is
  // dropped. In the third, both errors lie in one expression, so the first silences the other.
  EXPECT_EQ(reports("t() { if (5[1]) ; 1 = 3; }"), 2);
  EXPECT_EQ(reports("t() { if (5[1]) { } 1 = 3; }"), 1);
  EXPECT_EQ(reports("t() { 5[1] + (1 = 3); }"), 1);
}

}  // namespace
}  // namespace vek::testing
