// Hand-written 8086 instructions and data in MASM form, as a program's #asm
// blocks hold them, translated into NASM text.
//
// The accepted forms are the common ones: two-operand moves and arithmetic
// on registers, memory and numbers; memory named by a global ("_x",
// "_x+2"), by a base or index register ("[BX]", "[BP+4]", "[BX+SI-2]",
// "_tab[SI]"), with "BYTE PTR"/"WORD PTR" and a segment override; PUSH,
// POP, INT, shifts by 1 or CL, the string instructions and their REP
// prefixes; jumps, loops and calls to labels; labels of the program's own
// (names without the compiler's "_") and anonymous ones ("@@:", reached by
// "@B" and "@F"); DB and DW with numbers, strings, names,
// "?" and "n DUP (v)". Anything else is refused with a reason.
//
// The NASM text is rebuilt from what was recognised, never copied: nothing
// a line holds can reach NASM as a directive of its own. Jumps follow the
// compiler's rules (JMP to a label is the 3-byte near jump, a conditional
// jump the 2-byte short one); a bare name is a memory operand; a name of
// the program's own is written "$name", which NASM reads as a name even
// where it spells an instruction or a register.
#pragma once

#include <cstdint>
#include <string>

namespace runner {

// MASM's anonymous labels: "@@:" defines one, "@B" names the one before and
// "@F" the one after. A line alone cannot number them, so its NASM text holds
// these marks, which number_anonymous_labels replaces; no line may hold a
// control character, so no other text can look like them.
constexpr char kAnonymousLabel[] = "\x01@";
constexpr char kAnonymousBack[] =
    "\x01"
    "B";
constexpr char kAnonymousForward[] =
    "\x01"
    "F";

// Numbers the anonymous labels of a module's lines in order, in one line's
// NASM text: the n-th "@@:" of the module becomes "$@@n". `defined` counts
// the labels so far; `wanted` is the highest number an @F asked for, which
// the module must reach. False, with `why`, for an @B before any "@@:".
bool number_anonymous_labels(std::string* nasm, int* defined, int* wanted, std::string* why);

struct MasmLine {
  bool ok = false;
  std::string nasm;         // the NASM text, without indentation
  std::string defines;      // the label the line defines, if any
  std::string error;        // why the line is refused, when !ok
  uint64_t data_bytes = 0;  // what a DB or DW line reserves
  bool zero_fill = false;   // a DB or DW line of zeros only ("?" or 0)
};

// An instruction or data line that does not start in column 1 (the text is
// trimmed and has no comment).
MasmLine translate_masm_instruction(const std::string& text);

// A line starting in column 1: "name:", "name: instruction", "name DB ...",
// "name DW ..." (trimmed, no comment).
MasmLine translate_masm_labelled(const std::string& text);

}  // namespace runner
