// The translator on every line form the compiler writes, its refusals, and
// the module-level checks and linking.
#include "runner/translate/translate.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include "runner/tools.h"
#include "tests/support/scratch.h"

namespace {

using runner::LineKind;
using runner::translate_line;
using runner::translate_module;

// One accepted line and the exact text expected for it. Both tables of this type go through
// expect_code_lines, so refused lines, directives and comments do not belong in them.
struct LineCase {
  const char* module;
  const char* nasm;
};

// Every template and data form, as the compiler writes it, and its NASM text.
const LineCase kCodeLines[] = {
    // Loading, storing and addressing.
    {" MOV AL,_c", "    MOV AL,[_c]"},
    {" CBW", "    CBW"},
    {" MOV BX,AX", "    MOV BX,AX"},
    {" MOV BX,_x", "    MOV BX,[_x]"},
    {" MOV BX,-6", "    MOV BX,-6"},
    {" MOV BX,08", "    MOV BX,8"},
    {" MOV BX,65535", "    MOV BX,65535"},
    {" ADD BX,SP", "    ADD BX,SP"},
    {" MOV _c,BL", "    MOV [_c],BL"},
    {" MOV _x,BX", "    MOV [_x],BX"},
    {" MOV SI,DX", "    MOV SI,DX"},
    {" MOV [SI],BL", "    MOV [SI],BL"},
    {" MOV [SI],BX", "    MOV [SI],BX"},
    {" MOV AL,[BX]", "    MOV AL,[BX]"},
    {" MOV BX,[BX]", "    MOV BX,[BX]"},
    {" MOV DX,BX", "    MOV DX,BX"},
    {" XCHG BX,DX", "    XCHG BX,DX"},
    {" XCHG DX,BX", "    XCHG DX,BX"},
    {" MOV DX,-32768", "    MOV DX,-32768"},
    {" MOV BX,OFFSET _VEK2+14", "    MOV BX,_VEK2+14"},
    {" MOV BX,OFFSET _table", "    MOV BX,_table"},
    {" PUSH BX  ;", "    PUSH BX"},
    {" POP DX", "    POP DX"},
    {" MOV SI,SP", "    MOV SI,SP"},
    {" XCHG [SI],BX", "    XCHG [SI],BX"},
    {" ADD BX,BX", "    ADD BX,BX"},
    {" ADD SP,6", "    ADD SP,6"},
    {" SUB SP,4", "    SUB SP,4"},
    // Calls and jumps.
    {" MOV AL,3", "    MOV AL,3"},
    {" XOR AL,AL", "    XOR AL,AL"},
    {" CALL _f", "    CALL _f"},
    {" CALL BX", "    CALL BX"},
    {" CALL _VEKSWITCH", "    CALL _VEKSWITCH"},
    {" RET", "    RET"},
    {" JMP _VEK12", "    JMP NEAR _VEK12"},
    {" OR BX,BX", "    OR BX,BX"},
    {" JZ $+5", "    JZ SHORT $+5"},
    {" JNZ $+5", "    JNZ SHORT $+5"},
    {" JS $+5", "    JS SHORT $+5"},
    {" JLE $+5", "    JLE SHORT $+5"},
    {" JG $+5", "    JG SHORT $+5"},
    {" JGE $+5", "    JGE SHORT $+5"},
    {" JNZ $+3", "    JNZ SHORT $+3"},
    {" JE $+3", "    JE SHORT $+3"},
    {" JL $+3", "    JL SHORT $+3"},
    {" JA $+3", "    JA SHORT $+3"},
    {" JB $+3", "    JB SHORT $+3"},
    {" JAE $+3", "    JAE SHORT $+3"},
    {" JBE $+3", "    JBE SHORT $+3"},
    // Arithmetic, logic, shifts, comparisons.
    {" ADD BX,DX", "    ADD BX,DX"},
    {" SUB DX,BX", "    SUB DX,BX"},
    {" MOV BX,DX", "    MOV BX,DX"},
    {" MOV AX,DX", "    MOV AX,DX"},
    {" IMUL BX", "    IMUL BX"},
    {" CWD", "    CWD"},
    {" IDIV BX", "    IDIV BX"},
    {" OR BX,DX", "    OR BX,DX"},
    {" XOR BX,DX", "    XOR BX,DX"},
    {" AND BX,DX", "    AND BX,DX"},
    {" MOV CL,BL", "    MOV CL,BL"},
    {" SAR DX,CL", "    SAR DX,CL"},
    {" SAL DX,CL", "    SAL DX,CL"},
    {" XOR CX,CX", "    XOR CX,CX"},
    {" NEG BX", "    NEG BX"},
    {" NOT BX", "    NOT BX"},
    {" MOV BX,CX", "    MOV BX,CX"},
    {" INC BX", "    INC BX"},
    {" DEC BX", "    DEC BX"},
    {" ADD BX,300", "    ADD BX,300"},
    {" SUB BX,3", "    SUB BX,3"},
    {" CMP DX,BX", "    CMP DX,BX"},
    // Labels and data.
    {"_VEK12:", "_VEK12:"},
    {"_main:", "_main:"},
    {"_x DW 0", "_x: DW 0"},
    {"_t DB 1,2,-3", "_t: DB 1,2,-3"},
    {"_s DW $+2", "_s: DW $+2"},
    {" DB 97,98,0", "    DB 97,98,0"},
    {" DW 0,0,0", "    DW 0,0,0"},
    {" DW _VEK3,5", "    DW _VEK3,5"},
    {" DW _VEK3,-1", "    DW _VEK3,-1"},
    {" DW _a+6,_m-2,_t+1", "    DW _a+6,_m-2,_t+1"},
    {" DW 0", "    DW 0"},
    // What hand-written #asm text may look like: case and spacing vary.
    {"\tmov  bx, _x ; load x", "    MOV BX,[_x]  ; load x"},
    {"  xchg bx , dx", "    XCHG BX,DX"},
};

// Taking the array by reference lets the compiler deduce N, so a table can grow without a count to
// maintain. The checks do not stop at a failure: every bad case is reported, with the translator's
// own error when it refused the line. Labels and data lines count as kCode too.
template <size_t N>
void expect_code_lines(const LineCase (&cases)[N]) {
  for (const LineCase& c : cases) {
    runner::LineTranslation t = translate_line(c.module);
    EXPECT_EQ(t.kind, LineKind::kCode) << c.module << ": " << t.error;
    EXPECT_EQ(t.nasm, c.nasm) << c.module;
  }
}

// In MASM a bare _x means the contents of memory and OFFSET _x the address; NASM writes these as
// [_x] and _x. Jump sizes are spelled out because of the $+n targets: a short conditional jump
// takes 2 bytes and a near JMP 3, so JZ $+5 lands just behind a JMP that follows it. If NASM chose
// a shorter JMP, the target would fall inside a later instruction.
TEST(TranslateLine, EveryCompilerFormHasItsNasmText) { expect_code_lines(kCodeLines); }

// The name is given without its colon and only for a line that defines it: MOV BX,_x uses _x but
// defines nothing, so its name stays empty.
TEST(TranslateLine, LabelsAndDataLinesNameWhatTheyDefine) {
  EXPECT_EQ(translate_line("_VEK7:").name, "_VEK7");
  EXPECT_EQ(translate_line("_buf DB 0,0").name, "_buf");
  EXPECT_EQ(translate_line(" MOV BX,_x").name, "");
}

// The kind tells the module pass what role a line has in the frame. PUBLIC and EXTRN also give the
// bare symbol, without NEAR, BYTE or WORD, and all three types share the kind kExtern. A line of
// blanks alone counts as blank, like an empty one.
TEST(TranslateLine, DirectivesAndComments) {
  struct Case {
    const char* module;
    LineKind kind;
    const char* name;
  };
  const Case kCases[] = {
      {" INCLUDE PROLOG.H", LineKind::kProlog, ""},
      {" INCLUDE EPILOG.H", LineKind::kEpilog, ""},
      {" PUBLIC _main", LineKind::kPublic, "_main"},
      {" EXTRN _f:NEAR", LineKind::kExtern, "_f"},
      {" EXTRN _buf:BYTE", LineKind::kExtern, "_buf"},
      {" EXTRN _p:WORD", LineKind::kExtern, "_p"},
      {" END", LineKind::kEnd, ""},
      {";main() {", LineKind::kComment, ""},
      {"", LineKind::kBlank, ""},
      {"   ", LineKind::kBlank, ""},
  };
  for (const Case& c : kCases) {
    runner::LineTranslation t = translate_line(c.module);
    EXPECT_EQ(t.kind, c.kind) << c.module;
    EXPECT_EQ(t.name, c.name) << c.module;
  }
}

// NASM joins a line ending in a backslash to the next one, even when the backslash is in a
// comment. The translation adds a space after it, so the instruction that follows is not lost in
// the comment.
TEST(TranslateLine, CommentEndingInBackslashDoesNotSwallowTheNextLine) {
  EXPECT_EQ(translate_line(";  c = '\\").nasm, ";  c = '\\ ");
}

// What an #asm block may hold, in MASM form, and its exact NASM text.
const LineCase kAsmLines[] = {
    // Moves and arithmetic between registers, memory and numbers.
    {" MOV AX,BX", "    MOV AX,BX"},
    {" mov ah, 4Ch", "    MOV AH,0x4C"},
    {" MOV AL,','", "    MOV AL,44"},
    {" MOV AL,''''", "    MOV AL,39"},
    {" MOV CX,1010b", "    MOV CX,10"},
    {" MOV DX,-1", "    MOV DX,-1"},
    {" ADD AX,_x+2", "    ADD AX,[_x+2]"},
    {" MOV BX,[_x]", "    MOV BX,[_x]"},
    {" MOV WORD PTR _x,5", "    MOV WORD [_x],5"},
    {" mov byte ptr [bx],0FFh", "    MOV BYTE [BX],0xFF"},
    {" MOV AL,BYTE PTR [BP+4]", "    MOV AL,BYTE [BP+4]"},
    {" MOV AX,[BP-2]", "    MOV AX,[BP-2]"},
    {" MOV AX,_tab[SI]", "    MOV AX,[_tab+SI]"},
    {" MOV AX,[BX+SI+2]", "    MOV AX,[BX+SI+2]"},
    {" MOV AX,[BX][DI]", "    MOV AX,[BX+DI]"},
    {" MOV CL,[80h]", "    MOV CL,[128]"},
    {" MOV [DI],AL", "    MOV [DI],AL"},
    {" MOV AX,ES:[DI]", "    MOV AX,[ES:DI]"},
    {" MOV DS,AX", "    MOV DS,AX"},
    {" MOV AX,CS", "    MOV AX,CS"},
    {" MOV SI,OFFSET _buf+3", "    MOV SI,_buf+3"},
    {" MOV DX,OFFSET msg", "    MOV DX,$msg"},
    {" CMP BYTE PTR _c,'A'", "    CMP BYTE [_c],65"},
    {" SBB AX,AX", "    SBB AX,AX"},
    {" TEST AL,1", "    TEST AL,1"},
    {" XCHG AX,_x", "    XCHG AX,[_x]"},
    {" LEA SI,[BX+4]", "    LEA SI,[BX+4]"},
    {" LEA SI,_buf", "    LEA SI,[_buf]"},
    {" INC WORD PTR [SI]", "    INC WORD [SI]"},
    {" MUL CL", "    MUL CL"},
    {" SHL AX,1", "    SHL AX,1"},
    {" SHR BYTE PTR [SI],CL", "    SHR BYTE [SI],CL"},
    // The stack, interrupts, string instructions.
    {" PUSH AX", "    PUSH AX"},
    {" PUSH _x", "    PUSH WORD [_x]"},
    {" POP ES", "    POP ES"},
    {" INT 21h", "    INT 0x21"},
    {" REP MOVSB", "    REP MOVSB"},
    {" repne scasb", "    REPNE SCASB"},
    {" CLD", "    CLD"},
    {" RET 4", "    RET 4"},
    // Jumps and calls to labels: JMP near, conditional jumps short.
    {" JNZ again", "    JNZ SHORT $again"},
    {" JNZ _VEK3", "    JNZ SHORT _VEK3"},
    {" JMP again", "    JMP NEAR $again"},
    {" JMP SHORT again", "    JMP SHORT $again"},
    {" LOOP again", "    LOOP $again"},
    {" JCXZ done", "    JCXZ $done"},
    {" CALL _f", "    CALL _f"},
    {" CALL [BX]", "    CALL WORD [BX]"},
    {" JMP loop", "    JMP NEAR $loop"},
    // Labels of the program's own and data.
    {"again:", "$again:"},
    {"again: DEC CX", "$again: DEC CX"},
    {"_VEK3: RET", "_VEK3: RET"},
    {"loop: NOP", "$loop: NOP"},
    {"msg DB 'ok',13,10,'$'", "$msg: DB 111,107,13,10,36"},
    {"_s DB 'a;b',0 ; a comment", "_s: DB 97,59,98,0  ; a comment"},
    {" DB 'it''s'", "    DB 105,116,39,115"},
    {" DB \"%include\"", "    DB 37,105,110,99,108,117,100,101"},
    {" DW _x,again,$+2,?", "    DW _x,$again,$+2,0"},
    {"buf DB 10 DUP (0)", "$buf: TIMES 10 DB 0"},
    {" DW 4 DUP (?)", "    TIMES 4 DW 0"},
    {" DB 'DUP',0", "    DB 68,85,80,0"},
    {" DB 'DUP'", "    DB 68,85,80"},
    // NASM expands its own macros where a name starts with "__": the names
    // reach it as "$__...", which NASM reads as plain names.
    {" MOV BX,__FILE__", "    MOV BX,[$__FILE__]"},
    {" CALL __DATE__", "    CALL $__DATE__"},
    {"__LINE__ DW __FILE__", "$__LINE__: DW $__FILE__"},
    {"__x:", "$__x:"},
};

// A name without a leading underscore gets a $ in the NASM text, which makes NASM read it as a
// symbol even when it is also an instruction, as with loop. Characters and strings become their
// codes, a doubled quote inside a string standing for one: 'it''s' gives 105,116,39,115. The $
// belongs to the output only, so the name reported for again: is still "again".
TEST(TranslateLine, AsmBlockLinesInMasmFormHaveTheirNasmText) {
  expect_code_lines(kAsmLines);
  EXPECT_EQ(translate_line("again: DEC CX").name, "again");
  EXPECT_EQ(translate_line("msg DB 0").name, "msg");
}

TEST(TranslateLine, RefusesWhatItCannotTranslateAndSaysWhy) {
  struct Case {
    // A std::string, because one case holds a NUL byte. That case passes its length explicitly;
    // built from a plain C string it would end at the NUL and leave a valid RET with a comment.
    std::string module;
    const char* error;
  };
  // Where a line starts decides which message it gets: text after a leading blank is read as an
  // instruction, text in the first column must be a label or a data name. That is why %include has
  // one error with a blank before it and another without. The messages are compared in full, so
  // rewording one in the translator means changing it here.
  const Case kCases[] = {
      // Numbers and operands.
      {" MOV BX,70000", "not a number of 16 bits: 70000"},
      {" MOV AL,300", "number out of range"},
      {" MOV AL,BX", "the operands differ in size"},
      {" MOV [BX],[SI]", "two memory operands"},
      {" MOV _x,5", "the size of the memory operand is not known: write BYTE PTR or WORD PTR"},
      {" INC [BX]", "the size of the memory operand is not known: write BYTE PTR or WORD PTR"},
      {" MOV AX,[SI+DI]",
       "the 8086 addresses memory by BX or BP, plus SI or DI, plus a displacement: [SI+DI]"},
      {" MOV AX,[AX]",
       "the 8086 addresses memory by BX or BP, plus SI or DI, plus a displacement: [AX]"},
      {" MOV AX,[BX", "unbalanced brackets: [BX"},
      {" MOV 5,AX", "the first operand must be a register or memory"},
      {" MOV CS,AX", "MOV cannot load CS"},
      {" MOV DS,5", "a segment register moves only to or from a word register or memory"},
      {" MOV BX,", "an operand is missing: "},
      {" SHL AX,2", "the 8086 shifts by 1 or by CL"},
      {" PUSH 5", "the 8086 cannot push a number"},
      {" POP CS", "POP CS is not an instruction"},
      {" INT 256", "INT takes an interrupt number 0..255"},
      {" JMP $+5", "JMP $+n has no fixed size; JMP to a label instead"},
      {" REP ADD", "REP goes before a string instruction"},
      {" DB _x", "bad data value"},
      {" DB 256", "number out of range"},
      {" DW $-2x", "bad data value"},
      {" DW _a+b", "bad data value"},
      {" DW +2", "bad data value"},
      {" DB 'open", "bad data value"},
      // Not instructions of the 8086, or not this assembler's business.
      {" HLT", "not a recognised instruction"},
      {" PUSHA", "not a recognised instruction"},
      {" MOV EAX,1", "not a register of the 8086: EAX"},
      {" MOV AX,0FFFFFh", "not a number of 16 bits: 0FFFFFh"},
      {" ORG 100h", "not a recognised instruction"},
      {" EQU 5", "not a recognised instruction"},
      {"_x DQ 0", "not a recognised line"},
      {"**** missing token", "not a recognised line"},
      {"  /\\", "not a recognised instruction"},
      {" INCLUDE OTHER.H", "no such include file"},
      {" EXTRN _f:FAR", "EXTRN needs _name:NEAR, _name:WORD or _name:BYTE"},
      {" EXTRN f:NEAR", "EXTRN needs _name:NEAR, _name:WORD or _name:BYTE"},
      {"PTR:", "not a recognised line"},
      // Ways to make NASM read a host file or expand its own macros.
      {" %include \"/etc/passwd\"", "NASM preprocessor directives are not accepted"},
      {"%include \"/etc/passwd\"", "not a recognised line"},
      {" %define X 1", "NASM preprocessor directives are not accepted"},
      {" %!HOME", "NASM preprocessor directives are not accepted"},
      {" incbin \"/etc/passwd\"", "incbin would read a host file"},
      {" INCBIN \"prog.c\",0,10", "incbin would read a host file"},
      {"x: incbin \"/etc/passwd\"", "incbin would read a host file"},
      // NASM ends a line at each of these, even inside a comment, and would
      // read what follows as a line of its own.
      {" DB 1 ; x\r%include \"/etc/passwd\"", "control character 0Dh in the line"},
      {" RET\r", "control character 0Dh in the line"},
      {std::string(" RET ; a\0%include \"/etc/passwd\"", 32), "control character 00h in the line"},
      {" RET ; end\x1a", "control character 1Ah in the line"},
      {";\x1b[2J", "control character 1Bh in the line"},
      {" RET\x7f", "control character 7Fh in the line"},
  };
  for (const Case& c : kCases) {
    runner::LineTranslation t = translate_line(c.module);
    // If a line is accepted by mistake, the NASM text it produced is printed, which shows how it
    // was read.
    EXPECT_EQ(t.kind, LineKind::kError) << c.module << " -> " << t.nasm;
    EXPECT_EQ(t.error, c.error) << c.module;
  }
}

const char* const kRuntime = RUNTIME_DIR;

TEST(TranslateModule, ErrorsNameTheLineNumberAndText) {
  runner::Translation t = translate_module(
      " INCLUDE PROLOG.H\n PUBLIC _main\n_main:\n PUSH 5\n RET\n EXTRN _Uend:NEAR\n"
      " INCLUDE EPILOG.H\n END\n",
      kRuntime);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.error, "line 4: cannot translate (the 8086 cannot push a number):  PUSH 5");
}

TEST(TranslateModule, ACarriageReturnEndsALineOnlyBeforeItsLineFeed) {
  const std::string lf =
      " INCLUDE PROLOG.H\n PUBLIC _main\n_main:\n RET ; done\n EXTRN _Uend:NEAR\n"
      " INCLUDE EPILOG.H\n END\n";
  std::string crlf;
  // Every LF becomes CR LF and nothing else changes, so the two modules must give identical NASM
  // text.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  runner::Translation with_lf = translate_module(lf, kRuntime);
  runner::Translation with_crlf = translate_module(crlf, kRuntime);
  ASSERT_TRUE(with_crlf.ok) << with_crlf.error;
  EXPECT_EQ(with_crlf.text, with_lf.text);

  std::string smuggled = lf;
  // Puts a carriage return in the middle of a comment, with no LF after it. The module pass
  // removes a CR only directly before an LF, so this one reaches translate_line and is refused
  // there; NASM would take what follows it as a new line.
  smuggled.replace(smuggled.find(" ; done"), 7, " ; done\r%include \"/etc/passwd\"");
  runner::Translation t = translate_module(smuggled, kRuntime);
  EXPECT_FALSE(t.ok);
  // The message shows the control character as ^M, so the raw byte does not reach the terminal.
  EXPECT_EQ(t.error,
            "line 4: cannot translate (control character 0Dh in the line):  RET ; done^M%include "
            "\"/etc/passwd\"");
}

std::string module_calling(const std::string& own_definitions) {
  return " INCLUDE PROLOG.H\n PUBLIC _main\n_main:\n RET\n" + own_definitions +
         " EXTRN _putchar:NEAR\n EXTRN _puts:NEAR\n EXTRN _Uend:NEAR\n INCLUDE EPILOG.H\n END\n";
}

// Lines put into module_calling's module, and the error each is refused with.
struct RefusedBody {
  const char* body;
  // A std::string rather than a pointer, since some expected messages are put together at run time
  // from a shared prefix.
  std::string error;
};

// Compares the whole message, including the line number and the quoted source, so a case also
// proves which of its lines was blamed.
void expect_refused(const std::vector<RefusedBody>& cases) {
  for (const RefusedBody& c : cases) {
    runner::Translation bad = translate_module(module_calling(c.body), kRuntime);
    EXPECT_FALSE(bad.ok) << c.body;
    EXPECT_EQ(bad.error, c.error) << c.body;
  }
}

// Each @@: gets the next number. @B takes the nearest one before it and @F the nearest one after,
// in either letter case. Here JNZ @B finds 1 and JMP @F finds 2; LOOP @b stands after the second
// label, so it finds 2 as well, and JCXZ @f finds 3.
TEST(TranslateModule, AnonymousLabelsAreNumberedInTheirOrder) {
  runner::Translation t = translate_module(
      module_calling(" MOV CX,3\n@@: DEC CX\n JNZ @B\n JMP @F ; on\n NOP\n@@:\n LOOP @b\n"
                     " JCXZ SHORT @f\n@@: RET\n"),
      kRuntime);
  ASSERT_TRUE(t.ok) << t.error;
  const std::string kNasm =
      "_main:\n    RET\n    MOV CX,3\n$@@1: DEC CX\n    JNZ SHORT $@@1\n    JMP NEAR $@@2  ; on\n"
      "    NOP\n$@@2:\n    LOOP $@@2\n    JCXZ $@@3\n$@@3: RET\n";
  // Only a part of the text is searched for, because the result also contains the library files
  // linked around the module.
  EXPECT_NE(t.text.find(kNasm), std::string::npos) << t.text;

  expect_refused({
      {" JMP @B\n@@:\n", "line 5: @B with no @@: before it:  JMP @B"},
      {"@@:\n JMP @F\n JMP @F\n", "line 6: @F with no @@: after it:  JMP @F"},
      {" JZ @F\n@@:\n JZ @F\n", "line 7: @F with no @@: after it:  JZ @F"},
      {"@@ DB 0\n", "line 5: cannot translate (@@ is a label: @@:): @@ DB 0"},
  });
}

// A .COM and its data share the 64 KiB from offset 100h: 65,280 bytes of
// data lines pass; one byte more is refused at the line that passes it.
TEST(TranslateModule, DataPastTheSegmentIsRefusedBeforeAssembly) {
  // Each body reserves exactly 65280 bytes, which is 65536 - 256: 32639 words are 65278 bytes and
  // 'ab' adds 2; three words are 6 bytes and 65274 more follow. The module's RET takes a byte too,
  // but only data lines are counted here.
  for (const char* fits : {" DW 32639 DUP (?)\n DB 'ab'\n", " DB 65280 DUP (1)\n",
                           "t DW 1,2,_main\n DB 65274 DUP (0)\n"}) {
    runner::Translation t = translate_module(module_calling(fits), kRuntime);
    EXPECT_TRUE(t.ok) << fits << t.error;
  }
  const std::string kPast = "the data reserved passes the 64 KiB segment (more than 65280 bytes): ";
  // Going one byte over is enough: 65278 + 3 for 'a''b', whose doubled quote is one byte, gives
  // 65281, and so does 65279 + 2. The total is checked line by line, so 65535 words, 131070 bytes,
  // are refused at the first of the two lines. A data line behind an @@: label counts as well.
  expect_refused({
      {" DW 32639 DUP (?)\ns DB 'a''b'\n", "line 6: " + kPast + "s DB 'a''b'"},
      {" DB 65281 DUP (0)\n", "line 5: " + kPast + " DB 65281 DUP (0)"},
      {" DB 65279 DUP (0)\n@@: DW 0\n", "line 6: " + kPast + "@@: DW 0"},
      {" DW 65535 DUP (0)\n DW 65535 DUP (0)\n", "line 5: " + kPast + " DW 65535 DUP (0)"},
  });
}

TEST(TranslateModule, RefusesBadlyFramedModules) {
  struct Case {
    const char* name;
    const char* module;
    const char* error;
  };
  // A module must open with INCLUDE PROLOG.H and close with END, with nothing outside the two. A
  // module that stops early or has no main is blamed on its last line, a name defined twice on its
  // second definition.
  const Case kCases[] = {
      {"code before the head", " RET\n INCLUDE PROLOG.H\n", "line 1: text before INCLUDE PROLOG.H"},
      {"no tail (the compiler stopped)", " INCLUDE PROLOG.H\n PUBLIC _main\n_main:\n RET\n",
       "line 4: module is incomplete (it must run from INCLUDE PROLOG.H to END)"},
      {"text after END", " INCLUDE PROLOG.H\n EXTRN _Uend:NEAR\n INCLUDE EPILOG.H\n END\n RET\n",
       "line 5: text after END"},
      {"no main", " INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n",
       "line 3: the module defines no main (no EXTRN _Uend:NEAR), so it cannot run"},
      {"unknown external",
       " INCLUDE PROLOG.H\n_main:\n EXTRN _nosuch:NEAR\n EXTRN _Uend:NEAR\n INCLUDE EPILOG.H\n "
       "END\n",
       "line 3: EXTRN of a routine that neither the module nor the run-time library defines"},
      {"name defined twice", " INCLUDE PROLOG.H\n_f:\n_f:\n", "line 3: name defined twice"},
  };
  for (const Case& c : kCases) {
    runner::Translation t = translate_module(c.module, kRuntime);
    EXPECT_FALSE(t.ok) << c.name;
    // Only the beginning is compared, as a message may go on to quote the source line. If the
    // actual message is shorter than the expected one, substr returns all of it and the comparison
    // still fails.
    EXPECT_EQ(t.error.substr(0, std::string(c.error).size()), c.error) << c.name << ": " << t.error;
  }
}

TEST(TranslateModule, LinksTheLibraryFilesTheModuleNamesAndDoesNotDefine) {
  runner::Translation t = translate_module(module_calling(""), kRuntime);
  ASSERT_TRUE(t.ok) << t.error;
  // puts writes through the stream code of putchar, which needs the stream
  // records and errno for a failed write; the start-up ends through exit.
  std::vector<std::string> expected = {"PROLOG.H",  "startup.asm", "fputc.asm", "puts.asm",
                                       "errno.asm", "iob.asm",     "exit.asm",  "EPILOG.H"};
  // The order is compared along with the contents, and a file is linked once however many routines
  // need it. The list has no putchar.asm: a routine's file need not carry its name, and putchar
  // comes with fputc.asm.
  EXPECT_EQ(t.linked, expected);
  // Library routines are defined under names starting with _@, and an equ ties the module's plain
  // name to them. A program can therefore define _putchar without colliding with _@putchar.
  EXPECT_NE(t.text.find("\n_putchar equ _@putchar\n_puts equ _@puts\n"), std::string::npos);

  // A program with its own putchar keeps it: no alias names the library's,
  // which puts still uses under its own name.
  t = translate_module(module_calling(" PUBLIC _putchar\n_putchar:\n RET\n"), kRuntime);
  ASSERT_TRUE(t.ok) << t.error;
  expected = {"PROLOG.H",  "startup.asm", "puts.asm",  "iob.asm",
              "fputc.asm", "exit.asm",    "errno.asm", "EPILOG.H"};
  EXPECT_EQ(t.linked, expected);
  EXPECT_EQ(t.text.find("_putchar equ"), std::string::npos);
}

// The dialect writes 8 characters of a name, so its EXTRN of 8 that the
// library lacks stands for the one library routine whose name begins with
// them. The library here is the real one and a file of routines that begin
// alike.
TEST(TranslateModule, AnExternOfEightCharactersReachesTheRoutineItBegins) {
  // The test needs an extra library file, so it works on a copy of the run-time folder and leaves
  // the real one unchanged.
  test_support::ScratchDir runtime;
  DIR* folder = opendir(kRuntime);
  ASSERT_NE(folder, nullptr);
  while (dirent* entry = readdir(folder)) {
    std::string text;
    // Skips names starting with a dot, which include the folder itself and its parent, and leaves
    // out entries that read_file cannot read.
    if (entry->d_name[0] != '.' &&
        runner::read_file(std::string(kRuntime) + "/" + entry->d_name, &text)) {
      runtime.write(entry->d_name, text);
    }
  }
  closedir(folder);
  // strtoulxa and strtoulxb share their first eight characters, which makes strtoulx ambiguous.
  // isxdigitz begins with the name of a real routine, isxdigit. longlabel@1 has an @ inside the
  // name, as labels made by the compiler do.
  runtime.write("alike.asm",
                "_@strtoulxa:\n        ret\n_@strtoulxb:\n        ret\n_@isxdigitz:\n        ret\n"
                "_@longlabel@1:\n        ret\n");

  struct Case {
    const char* name;
    const char* linked;  // the library name that serves it, "" when refused
    // Empty for a name that is served. For a refused one, empty stands for the common message:
    // kNone followed by the name.
    const char* error;
  };
  const std::string kNone =
      "line 5: EXTRN of a routine that neither the module nor the run-time library defines:  "
      "EXTRN ";
  // The leading underscore is not counted in the eight. vsnprint has eight and only vsnprintf
  // begins with it, so it is served; vsnprin has seven, so it is taken as a complete name that the
  // library lacks, although vsnprintf begins with it too.
  const Case kCases[] = {
      {"_vsnprint", "_@vsnprintf", ""},
      // A name the library has whole is that name, even where longer ones
      // begin with it, in either mode.
      {"_isxdigit", "_@isxdigit", ""},
      {"_strtoulxa", "_@strtoulxa", ""},
      {"_strtoulx", "",
       "line 5: EXTRN of 8 characters that more than one run-time library routine begins with "
       "(strtoulxa, strtoulxb):  EXTRN _strtoulx:NEAR"},
      {"_vsnprinz", "", ""},
      // Only a name of 8 characters was cut short.
      {"_vsnprin", "", ""},
      // A label the compiler made in a library module is no routine.
      {"_longlabe", "", ""},
  };
  for (const Case& c : kCases) {
    const std::string name = c.name;
    runner::Translation t =
        translate_module(" INCLUDE PROLOG.H\n PUBLIC _main\n_main:\n RET\n EXTRN " + name +
                             ":NEAR\n EXTRN _Uend:NEAR\n INCLUDE EPILOG.H\n END\n",
                         runtime.path());
    // Tests the first character, so an empty string means the name has to be refused.
    if (*c.linked) {
      ASSERT_TRUE(t.ok) << name << ": " << t.error;
      // The newline in front makes the match start at the beginning of a line, so an alias whose
      // name merely ends the same way is not accepted.
      EXPECT_NE(t.text.find("\n" + name + " equ " + c.linked + "\n"), std::string::npos)
          << name << ": " << t.text;
    } else {
      EXPECT_FALSE(t.ok) << name;
      EXPECT_EQ(t.error, *c.error ? std::string(c.error) : kNone + name + ":NEAR") << name;
    }
  }
}

// PROLOG.H is the first run-time file needed, so it is the one reported. The message has no line
// in front, as the fault is in no line of the module.
TEST(TranslateModule, MissingRuntimeFolderIsReported) {
  runner::Translation t = translate_module(module_calling(""), "/nonexistent/runtime");
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.error, "run-time file missing: /nonexistent/runtime/PROLOG.H");
}

}  // namespace
