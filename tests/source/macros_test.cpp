// Macros with parameters, C's expansion rules, the built-in macros and the
// directives beside #define: the processed lines, written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

using Lines = std::vector<std::string>;

struct Case {
  const char* name;
  std::string source;
  Lines lines;
  const char* reports;  // the messages, in order
};

// The "**** " lines of the console.
std::string messages(const std::string& console) {
  std::string found;
  // The position and the marker stand on lines of their own and are left out, so the expected
  // reports do not depend on line numbers.
  for (size_t at = console.find("**** "); at != std::string::npos;
       at = console.find("**** ", at + 1)) {
    found += console.substr(at, console.find('\n', at) + 1 - at);
  }
  return found;
}

// Runs a source through a rig in one mode: C's rules when c_mode is true, the dialect's otherwise.
// processed_lines has to come before the look at the console, as it is the reading that prints the
// messages.
void check(const Case& k, bool c_mode) {
  Rig rig(k.source);
  // Set before the first line is read, since the two modes already differ in what a definition
  // stores.
  rig.c->options.c_mode = c_mode;
  EXPECT_EQ(processed_lines(rig), k.lines) << k.name;
  EXPECT_EQ(messages(rig.console()), k.reports) << k.name << "\n" << rig.console();
}

// The same in both modes.
const Case kBothModes[] = {
    {"a parameter", "#define B(x) (12*(x))\nB(1)\n", {"(12*(1))"}, ""},
    {"arguments expanded first",
     "#define MAX(a,b) ((a)>(b)?(a):(b))\nMAX(MAX(1,2),3)\n",
     {"((((1)>(2)?(1):(2)))>(3)?(((1)>(2)?(1):(2))):(3))"},
     ""},
    {"parentheses and commas inside an argument",
     "#define FIRST(a,b) a\nFIRST((x,y),z) FIRST(f(1,2),3)\n",
     {"(x,y) f(1,2)"},
     ""},
    {"the result scanned again", "#define f(x) g(x)\n#define g(x) x+1\nf(2)\n", {"2+1"}, ""},
    {"the rest of the line joins the rescan",
     "#define f(a) a*g\n#define g(a) f(a)\nf(2)(9)\n",
     {"2*9*g"},
     ""},
    {"no macro inside its own expansion", "#define z(a) z(a) + a\nz(1)\n", {"z(1) + 1"}, ""},
    {"# makes a string, escaping quotes and backslashes",
     "#define S(x) #x\nS(a  +  \"b\\n\") S( 'c' )\n",
     {"\"a + \\\"b\\\\n\\\"\" \"'c'\""},
     ""},
    {"# of an expanded argument takes two levels",
     "#define S(x) #x\n#define XS(x) S(x)\n#define V(x) x\nS(V(7)) XS(V(7))\n",
     {"\"V(7)\" \"7\""},
     ""},
    {"## pastes, an empty side leaves the other",
     "#define CAT(a,b) a##b\nCAT(x,1) CAT(,y) CAT(z,) CAT(+,=)\n",
     {"x1 y z +="},
     ""},
    {"## takes arguments as written",
     "#define CAT(a,b) a ## b\n#define ab() done\n#define a() 1\nCAT(a,b)()\n",
     {"done"},
     ""},
    {"arguments over several lines", "#define ADD(a,b) a+b\nADD(1,\n2) after\n", {"1+2 after"}, ""},
    // A fuzz finding: a line of no token read for the arguments was taken
    // for a token.
    {"arguments over a line that is a comment alone",
     "#define ADD(a,b) a+b\nADD(1,\n/* c */\n2)\n",
     {"1+2"},
     ""},
    {"a name without ( is no call", "#define F(x) [x]\nint F; F (3)\n", {"int F; [3]"}, ""},
    {"no parameters", "#define E() empty\nE() E\n", {"empty E"}, ""},
    {"wrong number of arguments",
     "#define F(x,y) x\nF(1) F(1,2,3) F(4,5)\n",
     {"4"},
     "**** wrong number of macro arguments\n"},
    {"a call never closed", "#define F(x) x\nF(1\n", {}, "**** unterminated macro call\n"},
    {"a parameter named twice", "#define F(x,x) x\nF\n", {"F"}, "**** illegal symbol\n"},
    {"__LINE__ and __FILE__",
     "a __LINE__\n\nb __LINE__ __FILE__\n",
     {"a 1", "b 3 \"<stdin>\""},
     ""},
    {"an identical redefinition with parameters",
     "#define F(a) a+1\n#define F(a)  a+1\n#define F(b) b+1\nF(2)\n",
     {"2+1"},
     "**** already defined\n"},
};

// Traces for the harder rows. In f(2)(9) the call f(2) gives 2*g, the (9) left on the line
// completes g(9), that gives f(9) and then 9*g, so 2*9*g stands; C itself leaves open whether it
// ends there or at 2*f(9). CAT(a,b)() pastes ab first, and ab with the () after it becomes done.
// Two bad calls of F on one line leave nothing behind and give one message.
TEST(Macros, WithParametersInTheDialect) {
  for (const Case& k : kBothModes) check(k, false);
}

// The same table again, so a new row must hold under both sets of rules; rows that differ belong
// in TheTwoModesDiffer.
TEST(Macros, WithParametersInC) {
  for (const Case& k : kBothModes) check(k, true);
}

// Every operator of two or three characters passes through a macro whole:
// in an argument, in a function-like macro's text and as an object-like
// macro's text (replaced as text in the dialect, expanded as a token in C).
TEST(Macros, OperatorsOfSeveralCharactersStayWhole) {
  struct OperatorCase {
    const char* op;
    const char* expected;
  };
  // The five uses in an expected line are, in order: an argument without blanks, one with blanks,
  // the object-like OP between blanks, OP between parentheses, and the operator inside the text of
  // IN. An operator taken apart would show up as two tokens with a blank between, such as "= =".
  const OperatorCase kCases[] = {
      {"==", "a==b a == b a == b (a)==(b) x==y"},
      {"!=", "a!=b a != b a != b (a)!=(b) x!=y"},
      {"<=", "a<=b a <= b a <= b (a)<=(b) x<=y"},
      {">=", "a>=b a >= b a >= b (a)>=(b) x>=y"},
      {"&&", "a&&b a && b a && b (a)&&(b) x&&y"},
      {"||", "a||b a || b a || b (a)||(b) x||y"},
      {"<<", "a<<b a << b a << b (a)<<(b) x<<y"},
      {">>", "a>>b a >> b a >> b (a)>>(b) x>>y"},
      {"->", "a->b a -> b a -> b (a)->(b) x->y"},
      {"++", "a++b a ++ b a ++ b (a)++(b) x++y"},
      {"--", "a--b a -- b a -- b (a)--(b) x--y"},
      {"+=", "a+=b a += b a += b (a)+=(b) x+=y"},
      {"-=", "a-=b a -= b a -= b (a)-=(b) x-=y"},
      {"*=", "a*=b a *= b a *= b (a)*=(b) x*=y"},
      {"/=", "a/=b a /= b a /= b (a)/=(b) x/=y"},
      {"%=", "a%=b a %= b a %= b (a)%=(b) x%=y"},
      {"&=", "a&=b a &= b a &= b (a)&=(b) x&=y"},
      {"|=", "a|=b a |= b a |= b (a)|=(b) x|=y"},
      {"^=", "a^=b a ^= b a ^= b (a)^=(b) x^=y"},
      {"<<=", "a<<=b a <<= b a <<= b (a)<<=(b) x<<=y"},
      {">>=", "a>>=b a >>= b a >>= b (a)>>=(b) x>>=y"},
      {"...", "a...b a ... b a ... b (a)...(b) x...y"},
  };
  for (const OperatorCase& k : kCases) {
    const std::string op = k.op;
    // For << the last line reads ID(a<<b) ID(a << b) a OP b (a)OP(b) IN(x,y), and IN's text is
    // l<<r.
    const std::string source = "#define ID(x) x\n#define OP " + op + "\n#define IN(l,r) l" + op +
                               "r\nID(a" + op + "b) ID(a " + op + " b) a OP b (a)OP(b) IN(x,y)\n";
    check({k.op, source, {k.expected}, ""}, false);
    check({k.op, source, {k.expected}, ""}, true);
  }
}

// The expanded line has a blank between two tokens only where they would
// otherwise read as another token; literals and numbers pass as they are.
TEST(Macros, ABlankOnlyWhereTokensWouldJoin) {
  const Case kCases[] = {
      {"a sign beside a sign",
       "#define NEG(x) -x\nNEG(-1) NEG(--a) NEG(+1)\n",
       {"- -1 - --a -+1"},
       ""},
      {"names and numbers from macros",
       "#define ID(x) x\nID(int)ID(n) ID(1)ID(2) ID(n)ID(3) ID(1)ID(x)\n",
       {"int n 1 2 n 3 1 x"},
       ""},
      {"numbers of C (an e and a sign after it read as one number)",
       "#define ID(x) x\nID(1e5) ID(1e+5) ID(1.5E-3) ID(0x1F) ID(.5) ID(017L) ID(0x1e)+1\n",
       {"1e5 1e+5 1.5E-3 0x1F .5 017L 0x1e +1"},
       ""},
      {"a dot beside a number, a name and a dot",
       "#define ID(x) x\nID(1). s.ID(f) s.ID(1) ID(.)ID(.)ID(.)\n",
       {"1 . s.f s. 1 . . ."},
       ""},
      {"string and character literals",
       "#define ID(x) x\n#define Q(x) #x\nID(\"a==b\" '=')ID('\\'') ID(\"x\")ID(\"y\") Q(a==b) "
       "Q(a == b) Q(p->q)\n",
       {"\"a==b\" '=''\\'' \"x\"\"y\" \"a==b\" \"a == b\" \"p->q\""},
       ""},
      {"no comment made of a slash and a star",
       "#define DIV(x) x/\nDIV(a)*p DIV(b)/c\n",
       {"a/ *p b/ /c"},
       ""},
      {"## pastes operators",
       "#define CAT(a,b) a##b\nCAT(-,>)x CAT(<<,=) CAT(<,<)= a CAT(+,+) CAT(|,|)\n",
       {"->x <<= << = a ++ ||"},
       ""},
  };
  for (const Case& k : kCases) {
    check(k, false);
    check(k, true);
  }
}

// The dialect keeps its object-like macros: replaced as text when the line
// is squeezed (also in a definition), not scanned again, names compared on
// 8 characters. In C every macro follows C's rules and names have 31.
TEST(Macros, TheTwoModesDiffer) {
  // One source with the lines of both modes. For abcdefghxy, for instance, the dialect ends the
  // name after 8 characters and replaces xy by Q, while C sees one name of 10 that no macro has.
  struct ModeCase {
    const char* name;
    std::string source;
    Lines dialect;
    Lines c;
  };
  // In the dialect A is replaced when B is defined, so B is 1 even after A becomes 2, while C
  // looks A up when B is used. In x y the dialect puts in x's text once, and y was stored as (2 *
  // (4 + y)); C goes on into y and stops at the x inside x's own expansion. With M as -, M=
  // becomes -= in the dialect, as text joins its neighbour, but stays two tokens in C.
  const ModeCase kCases[] = {
      {"a definition takes the text of the macros in it, or their names",
       "#define A 1\n#define B A\n#undef A\n#define A 2\nB\n",
       {"1"},
       {"2"}},
      {"names equal in 8 characters", "#define abcdefghij 1\nabcdefghik\n", {"1"}, {"abcdefghik"}},
      {"a macro of one kind in the other's text",
       "#define N 3\n#define F(x) x*N\nF(2)\n",
       {"2*3"},
       {"2*3"}},
      {"a tail of a long name", "#define xy Q\nabcdefghxy\n", {"abcdefghQ"}, {"abcdefghxy"}},
      {"object-like macros scanned again, or not",
       "#define x (4 + y)\n#define y (2 * x)\nx y\n",
       {"(4 + y) (2 * (4 + y))"},
       {"(4 + (2 * x)) (2 * (4 + y))"}},
      {"an object-like operator beside the source's operators",
       "#define M -\n-M 1 M-1 M= 1 a M> b\n",
       {"-- 1 --1 -= 1 a -> b"},
       {"- - 1 - -1 - = 1 a - > b"}},
      {"an argument that is an object-like macro, made a string",
       "#define S(x) #x\n#define V 7\nS(V)\n",
       {"\"7\""},
       {"\"V\""}},
      // In C a line goes through the expansion when a name on it begins
      // as a macro's does, also when it names none: spelled again token
      // by token, it keeps one blank of the two a comment leaves.
      {"object-like constants beside the source's tokens",
       "#define N 3\n#define NEG -1\n#define S \"s\"\nx = N.5 + -NEG + S[N] - xN;\n",
       {"x = 3.5 + --1 + \"s\"[3] - xN;"},
       {"x = 3 .5 + - -1 + \"s\"[3] - xN;"}},
      {"a line of no macro with a macro's initial",
       "#define Mx 1\nMa  /**/ b\n",
       {"Ma  b"},
       {"Ma b"}},
  };
  for (const ModeCase& k : kCases) {
    check({k.name, k.source, k.dialect, ""}, false);
    check({k.name, k.source, k.c, ""}, true);
  }
}

TEST(Directives, ConditionalsWithExpressions) {
  // Once a branch has held, later ones are passed over even if true, as #elif 1 is after #elif 2 >
  // 1; a nested #if inside a skipped part still pairs with its own #endif. 40000 > 30000 would
  // fail in 16 bits, where 40000 is -25536, and 2147483647 + 1 must wrap to a negative number in
  // 32. An expression that cannot be evaluated is reported and counts as false, so the four bad
  // ones give four messages and #else is taken.
  const Case kCases[] = {
      {"#if, #elif and #else: the first that holds",
       "#if 0\n#if 1\nno\n#endif\nno2\n#elif 2 > 1\nyes\n#elif 1\nno3\n#else\nno4\n#endif\nend\n",
       {"yes", "end"},
       ""},
      {"#else when no branch held", "#if 0\nno\n#elif 0\nno2\n#else\nyes\n#endif\n", {"yes"}, ""},
      {"inside a skipped section nothing is evaluated",
       "#ifdef NONE\n#if 1/0\nno\n#elif 1\nno2\n#endif\n#endif\nyes\n",
       {"yes"},
       ""},
      {"operators of C, in a 32-bit long",
       "#if (1 + 2 * 3 == 7) && !0 && -1 < 0 && 7 / 2 == 3 && 7 % 4 == 3 && (1 << 4) == 16 &&"
       " (-16 >> 2) == -4\nyes1\n#endif\n"
       "#if 0x10 == 16 && 010 == 8 && 'A' == 65 && '\\n' == 10 && '\\0' == 0 && (5 ? 1 : 0) &&"
       " '\\\\' == 92 && '\\'' == 39 && '\\101' == 65 && '\\x41' == 65 &&"
       " ~0 == -1\nyes2\n#endif\n"
       "#if (1 | 2) == 3 && (6 & 3) == 2 && (6 ^ 3) == 5 && 1 >= 1 && 2 <= 3 && 3 != 4 &&"
       " 40000 > 30000 && 2147483647 + 1 < 0 && 1L && 2U && (0 || 3) == 1\nyes3\n#endif\n",
       {"yes1", "yes2", "yes3"},
       ""},
      {"defined, with and without parentheses; other names are 0",
       "#define A\n#if defined A && defined(A) && !defined B && !UNDEFINED\nyes\n#endif\n",
       {"yes"},
       ""},
      {"macros in the expression",
       "#define V 3\n#define TWICE(x) ((x) * 2)\n#if TWICE(V) == 6\nyes\n#endif\n",
       {"yes"},
       ""},
      {"operators from macros are operators; split ones are not",
       "#define EQ(a,b) ((a)==(b))\n#define GE >=\n#if EQ(2,2) && 3 GE 2 && (1 << 2) == 4\nyes\n"
       "#endif\n#if 1 < = 2\nno\n#endif\n",
       {"yes"},
       "**** invalid expression\n"},
      {"no expression is reported and fails",
       "#if 1 +\nno\n#elif 1 / 0\nno2\n#elif\nno3\n#elif defined\nno4\n#else\nyes\n#endif\n",
       {"yes"},
       "**** invalid expression\n**** invalid expression\n**** invalid expression\n"
       "**** invalid expression\n"},
      {"#elif without #if", "#elif 1\nx\n", {"x"}, "**** no matching #if...\n"},
  };
  for (const Case& k : kCases) {
    check(k, false);
    check(k, true);
  }
}

TEST(Directives, UndefErrorLineAndOthers) {
  const Case kCases[] = {
      {"#undef", "#define A 1\n#undef A\nA\n#ifdef A\nno\n#endif\n#undef NEVER\n", {"A"}, ""},
      {"#error reports its text",
       "#error stop  here /* why */\nx\n",
       {"x"},
       "**** #error stop here\n"},
      {"#error in a skipped section", "#if 0\n#error no\n#endif\nx\n", {"x"}, ""},
      {"#line sets the next line's number and the file's name",
       "#line 50\n__LINE__\n#line 7 \"dir/f.c\"\n__LINE__ __FILE__\n",
       {"50", "7 \"dir/f.c\""},
       ""},
      {"#line without a number",
       "#line x\n#line 0\n#line 5 name\n__LINE__\n",
       {"4"},
       "**** invalid expression\n**** invalid expression\n**** invalid expression\n"},
      {"blanks after the #", "#  define  X  1\n  #  ifdef X\nX\n # endif\n", {"1"}, ""},
      {"#pragma and a # alone are passed over", "#pragma pack(1)\n#\nx\n", {"x"}, ""},
      {"an unknown directive is named",
       "#foo bar\n#iff 1\nx\n",
       {"x"},
       "**** unknown directive #foo\n**** unknown directive #iff\n"},
      {"an unknown directive in a skipped section", "#if 0\n#foo\n#endif\nx\n", {"x"}, ""},
  };
  for (const Case& k : kCases) {
    check(k, false);
    check(k, true);
  }
}

// In the dialect the conditionals on the lines of a comment are obeyed, and
// no other directive is; in C none is.
TEST(Directives, InsideComments) {
  check({"a definition in a comment", "/*\n#define X 1\n*/X\n", {"X"}, ""}, false);
  check({"a definition in a comment", "/*\n#define X 1\n*/X\n", {"X"}, ""}, true);
  // Q is not defined: the comment's end is skipped with the section.
  check({"a conditional in a comment", "/*\n#ifdef Q\n*/ a\n#endif\nb\n", {}, ""}, false);
  check({"a conditional in a comment",
         "/*\n#ifdef Q\n*/ a\n#endif\nb\n",
         {" a", "b"},
         "**** no matching #if...\n"},
        true);
}

// 1,000 macros of 64 characters each: 65,000 bytes of text.
TEST(Macros, OneThousandMacrosOfSixtyFourKilobytes) {
  std::string source;
  for (int i = 0; i < 1000; ++i) {
    // A replacement text is 61 characters long: (x+, then 57 times v, then the closing
    // parenthesis. The number i makes the names differ, so nothing here is a redefinition.
    source += "#define M" + std::to_string(i) + "(x) (x+" + std::string(57, 'v') + ")\n";
  }
  // Calls the last macro defined, which is there if the 999 before it left room. The empty reports
  // also rule out a message for any of the definitions.
  check({"1000 macros", source + "M999(1)\n", {"(1+" + std::string(57, 'v') + ")"}, ""}, true);
}

}  // namespace
}  // namespace vek::test
