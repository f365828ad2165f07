// vek2nasm: a purely syntactic translation of a compiled module (".MAC") into
// NASM source for one flat .COM file.
//
// Only the line forms the compiler writes are recognised; any other line is an
// error naming its line number and text. The module is linked by inclusion:
// the run-time prolog and epilog, the start-up, and the library files for the
// routines named in EXTRN lines that the module does not define itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace runner {

enum class LineKind {
  kBlank,
  kComment,
  kCode,    // an instruction, a data line or a label; `nasm` holds its text
  kProlog,  // " INCLUDE PROLOG.H"
  kEpilog,  // " INCLUDE EPILOG.H"
  kPublic,  // " PUBLIC _name"
  kExtern,  // " EXTRN _name:NEAR|WORD|BYTE"
  kEnd,     // " END"
  kError,   // not a recognised form; `error` says why
};

struct LineTranslation {
  LineKind kind = LineKind::kError;
  std::string nasm;  // NASM text for kCode and kComment
  std::string name;  // the label a kCode line defines, or the kPublic/kExtern name
  std::string error;
  const char* form = nullptr;  // the instruction form of an instruction line
  uint64_t data_bytes = 0;     // what a data line reserves (DB, DW, DUP)
  bool zero_fill = false;      // a data line of zeros only
  bool reserved = false;       // `nasm` reserves room in .bss: no bytes in the image
};

// The instruction forms the translation knows ("MOV BX,%m": %m a name, %n a
// number), in the form that translate_line reports.
std::vector<std::string> instruction_forms();

// Translates one module line on its own (no knowledge of other lines).
LineTranslation translate_line(const std::string& line);

struct Translation {
  bool ok = false;
  std::string text;                 // the NASM source
  std::string error;                // "line N: ..." when !ok
  std::string undefined;            // when that is why: an EXTRN name nothing defines
  int line = 0;                     // when !ok because of one line: its number,
  std::string line_text;            // its text
  std::string line_error;           // and what is wrong with it
  bool missing_file = false;        // !ok because a run-time file is missing
  std::vector<std::string> linked;  // run-time files included, in order
};

// The most data a module may reserve: a .COM and everything it reserves
// share one 64 KiB segment from offset 100h. A module past it is refused
// before NASM would write an image of that size.
constexpr uint64_t kMaxModuleData = 0x10000 - 0x100;

// The largest module vek2nasm reads: far more than a 64 KB program needs.
constexpr size_t kMaxModuleSize = 16u << 20;

// The most of a refused line an error quotes.
constexpr size_t kMaxQuoted = 80;

// A refused line as an error quotes it: at most kMaxQuoted characters, and
// control characters shown as ^M, ^@, ... rather than sent to a terminal.
std::string quoted_line(const std::string& text);

// Zero-filled data stays out of the .COM image: a line that names data of
// zeros only, together with the unnamed data lines that continue it, becomes
// one reservation in the .bss section ("name: resb N"), which lies past the
// image and which the start-up clears; the continuing lines, and remarks
// among them, become blank.
// The items keep their order, so zero items that follow one another stay
// next to one another; a named item with any other value stays whole.
void reserve_zero_fill(std::vector<LineTranslation>* lines);

// The section directive to write before `line`, given the section the text
// so far left open (`in_bss`, updated): "" when none is needed.
std::string section_before(const LineTranslation& line, bool* in_bss);

// Translates a whole module. `runtime_dir` is the folder holding PROLOG.H,
// EPILOG.H and the library files; the output %includes them from there.
Translation translate_module(const std::string& module, const std::string& runtime_dir);

}  // namespace runner
