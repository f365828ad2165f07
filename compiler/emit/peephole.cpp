// The peephole stage of -O. A function's text is collected whole; the
// rules below replace runs of the code generator's lines by shorter ones
// that leave the same values where later code reads them, and a last walk
// drops the loads of SI from SP that find SI holding SP already.
//
// What the rules count on, from the code generator's templates:
//  - DX is scratch after a binary operator, a comparison and a store: an
//    assignment target kept there is pushed when its right side uses DX,
//    and every right side the rules below change does;
//  - BX is dead after a test of it against zero that jumps: every jump of
//    that kind ends at a label whose code loads BX, or at a statement;
//  - SI is loaded right before each use ("MOV SI,DX" or "MOV SI,SP");
//  - the flags are read only by the jump right after the instruction that
//    set them.
// The rules that drop the value an increment leaves in BX check that the
// next code loads BX afresh.
#include "compiler/emit/peephole.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/diagnostics/console.h"

namespace vek {

namespace {

// A rule: the lines it finds, one after the other, and the lines that take
// their place. In a pattern, "#k" stands for a decimal number and "@k" for
// a name (k from 1 to 3); the same hole holds the same text wherever it
// stands, and the replacement takes it where it names it.
// What a rule needs of the code after its lines: nothing; BX loaded before
// it is read (kBxLoadedNext); that, or an argument count and a call of a
// module's or the library's function, which reads its arguments from the
// stack (kBxDeadAtCall); a skip that reads the flags, with BX loaded afresh
// on both of its ways (kSkipNext).
enum class Needs { kNothing, kBxLoadedNext, kBxDeadAtCall, kSkipNext };
struct Rule {
  const char* find[9];
  const char* replace[4];
  Needs needs;
};

// clang-format off
constexpr Rule kRules[] = {
    // i++ and i-- (and ++i, --i) on a local word, its value unused.
    {{" MOV BX,#1", " ADD BX,SP", " MOV DX,BX", " MOV BX,[BX]", " INC BX", " MOV SI,DX",
      " MOV [SI],BX", " DEC BX"},
     {" MOV SI,SP", " INC WORD PTR [SI+#1]"}, Needs::kBxLoadedNext},
    {{" MOV BX,#1", " ADD BX,SP", " MOV DX,BX", " MOV BX,[BX]", " DEC BX", " MOV SI,DX",
      " MOV [SI],BX", " INC BX"},
     {" MOV SI,SP", " DEC WORD PTR [SI+#1]"}, Needs::kBxLoadedNext},
    {{" MOV BX,#1", " ADD BX,SP", " MOV DX,BX", " MOV BX,[BX]", " INC BX", " MOV SI,DX",
      " MOV [SI],BX"},
     {" MOV SI,SP", " INC WORD PTR [SI+#1]"}, Needs::kBxLoadedNext},
    {{" MOV BX,#1", " ADD BX,SP", " MOV DX,BX", " MOV BX,[BX]", " DEC BX", " MOV SI,DX",
      " MOV [SI],BX"},
     {" MOV SI,SP", " DEC WORD PTR [SI+#1]"}, Needs::kBxLoadedNext},
    // The same on a global word.
    {{" MOV BX,@1", " INC BX", " MOV @1,BX", " DEC BX"}, {" INC WORD PTR @1"},
     Needs::kBxLoadedNext},
    {{" MOV BX,@1", " DEC BX", " MOV @1,BX", " INC BX"}, {" DEC WORD PTR @1"},
     Needs::kBxLoadedNext},
    {{" MOV BX,@1", " INC BX", " MOV @1,BX"}, {" INC WORD PTR @1"}, Needs::kBxLoadedNext},
    {{" MOV BX,@1", " DEC BX", " MOV @1,BX"}, {" DEC WORD PTR @1"}, Needs::kBxLoadedNext},
    // A constant or a global stored in a local: no address through DX.
    {{" MOV BX,#1", " ADD BX,SP", " XCHG DX,BX", " MOV BX,#2", " MOV SI,DX", " MOV [SI],BX"},
     {" MOV BX,#2", " MOV SI,SP", " MOV [SI+#1],BX"}, Needs::kNothing},
    {{" MOV BX,#1", " ADD BX,SP", " XCHG DX,BX", " MOV BX,#2", " MOV SI,DX", " MOV [SI],BL"},
     {" MOV BX,#2", " MOV SI,SP", " MOV [SI+#1],BL"}, Needs::kNothing},
    {{" MOV BX,#1", " ADD BX,SP", " XCHG DX,BX", " MOV BX,@2", " MOV SI,DX", " MOV [SI],BX"},
     {" MOV BX,@2", " MOV SI,SP", " MOV [SI+#1],BX"}, Needs::kNothing},
    // A local read: SI from SP, then the word or byte at its offset.
    {{" MOV BX,#1", " ADD BX,SP", " MOV BX,[BX]"}, {" MOV SI,SP", " MOV BX,[SI+#1]"},
     Needs::kNothing},
    {{" MOV BX,#1", " ADD BX,SP", " MOV AL,[BX]", " CBW", " MOV BX,AX"},
     {" MOV SI,SP", " MOV AL,[SI+#1]", " CBW", " MOV BX,AX"}, Needs::kNothing},
    // A constant, global or local right operand used where it is, not
    // brought into BX with the left one moved to DX.
    {{" XCHG DX,BX", " MOV BX,#1", " CMP DX,BX", " MOV BX,CX"}, {" CMP BX,#1", " MOV BX,CX"},
     Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,@1", " CMP DX,BX", " MOV BX,CX"}, {" CMP BX,@1", " MOV BX,CX"},
     Needs::kNothing},
    {{" XCHG DX,BX", " MOV SI,SP", " MOV BX,[SI+#1]", " CMP DX,BX", " MOV BX,CX"},
     {" MOV SI,SP", " CMP BX,[SI+#1]", " MOV BX,CX"}, Needs::kNothing},
    {{" MOV DX,#1", " ADD BX,DX"}, {" ADD BX,#1"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,#1", " ADD BX,DX"}, {" ADD BX,#1"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,@1", " ADD BX,DX"}, {" ADD BX,@1"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV SI,SP", " MOV BX,[SI+#1]", " ADD BX,DX"},
     {" MOV SI,SP", " ADD BX,[SI+#1]"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,#1", " SUB DX,BX", " MOV BX,DX"}, {" SUB BX,#1"},
     Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,@1", " SUB DX,BX", " MOV BX,DX"}, {" SUB BX,@1"},
     Needs::kNothing},
    {{" XCHG DX,BX", " MOV SI,SP", " MOV BX,[SI+#1]", " SUB DX,BX", " MOV BX,DX"},
     {" MOV SI,SP", " SUB BX,[SI+#1]"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,#1", " AND BX,DX"}, {" AND BX,#1"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,#1", " OR BX,DX"}, {" OR BX,#1"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,#1", " XOR BX,DX"}, {" XOR BX,#1"}, Needs::kNothing},
    // A comparison tested by a jump: the jump reads the comparison's flags,
    // with no 0 or 1 built in BX and tested. Jumps to L when the relation
    // fails (" JNZ $+5") or when it holds (" JZ $+5").
    {{" MOV BX,CX", " JNZ $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JZ $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JE $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JNZ $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JG $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JLE $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JL $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JGE $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JGE $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JL $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JLE $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JG $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JA $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JBE $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JB $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JAE $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JAE $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JB $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JBE $+3", " INC BX", " OR BX,BX", " JNZ $+5", " JMP @1"},
     {" JA $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JNZ $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JNZ $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JE $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JE $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JG $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JG $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JL $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JL $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JGE $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JGE $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JLE $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JLE $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JA $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JA $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JB $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JB $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JAE $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JAE $+5", " JMP @1"}, Needs::kNothing},
    {{" MOV BX,CX", " JBE $+3", " INC BX", " OR BX,BX", " JZ $+5", " JMP @1"},
     {" JBE $+5", " JMP @1"}, Needs::kNothing},
};
// The rules on the frame pointer's operands, after the frame is made: "%k"
// stands for a local or an argument at BP ("[BP+4]", "[BP-2]").
constexpr Rule kFrameRules[] = {
    // An argument pushed from memory.
    {{" MOV BX,%1", " PUSH BX  ;"}, {" PUSH WORD PTR %1"}, Needs::kBxDeadAtCall},
    {{" MOV BX,@1", " PUSH BX  ;"}, {" PUSH WORD PTR @1"}, Needs::kBxDeadAtCall},
    // A memory operand loaded straight into DX.
    {{" MOV BX,%1", " MOV DX,BX"}, {" MOV DX,%1"}, Needs::kBxLoadedNext},
    {{" MOV BX,@1", " MOV DX,BX"}, {" MOV DX,@1"}, Needs::kBxLoadedNext},
    // A store through an address in BX: the address to SI at once.
    {{" XCHG DX,BX", " MOV BX,%2", " MOV SI,DX", " MOV [SI],BX"},
     {" MOV SI,BX", " MOV BX,%2", " MOV [SI],BX"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,@2", " MOV SI,DX", " MOV [SI],BX"},
     {" MOV SI,BX", " MOV BX,@2", " MOV [SI],BX"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,%2", " MOV SI,DX", " MOV [SI],BL"},
     {" MOV SI,BX", " MOV BX,%2", " MOV [SI],BL"}, Needs::kNothing},
    // A value stored and read back at once.
    {{" MOV %1,BX", " MOV BX,%1"}, {" MOV %1,BX"}, Needs::kNothing},
    {{" MOV @1,BX", " MOV BX,@1"}, {" MOV @1,BX"}, Needs::kNothing},
    // A constant stored in a word.
    {{" MOV BX,#2", " MOV %1,BX"}, {" MOV WORD PTR %1,#2"}, Needs::kBxLoadedNext},
    {{" MOV BX,#2", " MOV @1,BX"}, {" MOV WORD PTR @1,#2"}, Needs::kBxLoadedNext},
    {{" XCHG DX,BX", " MOV BX,#2", " MOV SI,DX", " MOV [SI],BX"}, {" MOV WORD PTR [BX],#2"},
     Needs::kBxLoadedNext},
    // A word changed in memory by a constant.
    {{" MOV BX,%1", " ADD BX,#2", " MOV %1,BX"}, {" ADD WORD PTR %1,#2"}, Needs::kBxLoadedNext},
    {{" MOV BX,%1", " SUB BX,#2", " MOV %1,BX"}, {" SUB WORD PTR %1,#2"}, Needs::kBxLoadedNext},
    {{" MOV BX,@1", " ADD BX,#2", " MOV @1,BX"}, {" ADD WORD PTR @1,#2"}, Needs::kBxLoadedNext},
    {{" MOV BX,@1", " SUB BX,#2", " MOV @1,BX"}, {" SUB WORD PTR @1,#2"}, Needs::kBxLoadedNext},
    // A word or char in memory compared and tested where it is.
    {{" MOV BX,%1", " CMP BX,#2"}, {" CMP WORD PTR %1,#2"}, Needs::kSkipNext},
    {{" MOV BX,@1", " CMP BX,#2"}, {" CMP WORD PTR @1,#2"}, Needs::kSkipNext},
    {{" MOV BX,%1", " OR BX,BX"}, {" CMP WORD PTR %1,0"}, Needs::kSkipNext},
    {{" MOV BX,@1", " OR BX,BX"}, {" CMP WORD PTR @1,0"}, Needs::kSkipNext},
    {{" MOV AL,[BX]", " CBW", " MOV BX,AX", " OR BX,BX"}, {" CMP BYTE PTR [BX],0"},
     Needs::kSkipNext},
    {{" MOV AL,%1", " CBW", " MOV BX,AX", " OR BX,BX"}, {" CMP BYTE PTR %1,0"},
     Needs::kSkipNext},
    // The left operand of *, / and % goes to AX at once (DX is written next).
    {{" XCHG DX,BX", " MOV BX,#1", " MOV AX,DX", " CWD"}, {" MOV AX,BX", " MOV BX,#1", " CWD"},
     Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,@1", " MOV AX,DX", " CWD"}, {" MOV AX,BX", " MOV BX,@1", " CWD"},
     Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,%1", " MOV AX,DX", " CWD"}, {" MOV AX,BX", " MOV BX,%1", " CWD"},
     Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,#1", " MOV AX,DX", " IMUL BX"},
     {" MOV AX,BX", " MOV BX,#1", " IMUL BX"}, Needs::kNothing},
    {{" XCHG DX,BX", " MOV BX,%1", " MOV AX,DX", " IMUL BX"},
     {" MOV AX,BX", " MOV BX,%1", " IMUL BX"}, Needs::kNothing},
    // The remainder taken from DX, where the quotient is not wanted.
    {{" IDIV BX", " MOV BX,AX", " XCHG BX,DX"}, {" IDIV BX", " MOV BX,DX"}, Needs::kNothing},
    // An element's address: the scaled index plus the array's address or a
    // pointer, without DX.
    {{" MOV BX,OFFSET @1", " XCHG DX,BX", " MOV BX,%2", " ADD BX,BX", " ADD BX,DX"},
     {" MOV BX,%2", " ADD BX,BX", " ADD BX,OFFSET @1"}, Needs::kNothing},
    {{" MOV BX,%1", " XCHG DX,BX", " MOV BX,%2", " ADD BX,BX", " ADD BX,DX"},
     {" MOV BX,%2", " ADD BX,BX", " ADD BX,%1"}, Needs::kNothing},
    {{" MOV BX,OFFSET @1", " ADD BX,%2", " MOV AL,[BX]"}, {" MOV BX,%2", " MOV AL,[BX+@1]"},
     Needs::kNothing},
};
// clang-format on

constexpr int kHoles = 4;  // holes 1 to 3; 0 unused
constexpr const char kLoadSiFromSp[] = " MOV SI,SP";

struct Holes {
  std::string_view text[kHoles];
  bool bound[kHoles] = {};
};

bool is_name_start(char ch) {
  return std::isalpha(static_cast<unsigned char>(ch)) != 0 || ch == '_';
}
bool is_name_char(char ch) {
  return is_name_start(ch) || std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

// How many characters of `line` from `at` on a hole of the kind takes: a
// number (an optional minus and digits) or a name; 0 when none is there.
size_t hole_length(char kind, std::string_view line, size_t at) {
  size_t end = at;
  if (kind == '#') {
    if (end < line.size() && line[end] == '-') ++end;
    const size_t digits = end;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0) ++end;
    return end > digits ? end - at : 0;
  }
  if (kind == '%') {  // [BP+n] or [BP-n]
    constexpr std::string_view kBase = "[BP";
    if (line.substr(at, kBase.size()) != kBase) return 0;
    end += kBase.size();
    if (end >= line.size() || (line[end] != '+' && line[end] != '-')) return 0;
    const size_t digits = ++end;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0) ++end;
    if (end == digits || end >= line.size() || line[end] != ']') return 0;
    return end + 1 - at;
  }
  // The module's own names all begin with "_": no register is taken.
  if (end >= line.size() || line[end] != '_') return 0;
  while (end < line.size() && is_name_char(line[end])) ++end;
  return end - at;
}

bool is_hole(const char* p) {
  return (p[0] == '#' || p[0] == '@' || p[0] == '%') && p[1] >= '1' && p[1] <= '3';
}

bool match_line(const char* pattern, std::string_view line, Holes& holes) {
  size_t at = 0;
  for (const char* p = pattern; *p != 0; ++p) {
    if (is_hole(p)) {
      const size_t n = hole_length(p[0], line, at);
      if (n == 0) return false;
      const int k = p[1] - '0';
      const std::string_view value = line.substr(at, n);
      if (holes.bound[k] && holes.text[k] != value) return false;
      holes.text[k] = value;
      holes.bound[k] = true;
      at += n;
      ++p;
    } else {
      if (at >= line.size() || line[at] != *p) return false;
      ++at;
    }
  }
  return at == line.size();
}

std::string fill(const char* pattern, const Holes& holes) {
  std::string out;
  for (const char* p = pattern; *p != 0; ++p) {
    if (is_hole(p)) {
      out.append(holes.text[p[1] - '0']);
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

bool is_label(std::string_view line) { return !line.empty() && line.back() == ':'; }

bool starts_with(std::string_view line, std::string_view head) {
  return line.substr(0, head.size()) == head;
}

// Whether the code that runs after line `next` loads BX before it reads it:
// the next instruction, past labels and through plain jumps to the
// function's own labels, is a MOV into BX from anything but [BX].
// Where each label of the function is defined (its first definition), so
// that following a jump costs no walk over the lines.
class LabelIndex {
 public:
  explicit LabelIndex(const std::vector<std::string>& lines) : past_labels_(lines.size() + 1) {
    past_labels_[lines.size()] = lines.size();
    for (size_t i = lines.size(); i-- > 0;) {
      past_labels_[i] = is_label(lines[i]) ? past_labels_[i + 1] : i;
      if (is_label(lines[i]))
        at_[std::string_view(lines[i]).substr(0, lines[i].size() - 1)] = i;  // the first stays
    }
  }
  // The first line from `line` on that is no label.
  size_t past_labels(size_t line) const { return past_labels_[line]; }
  // The line that defines the label, or `none` where the function has none.
  size_t find(std::string_view name, size_t none) const {
    const auto found = at_.find(name);
    return found == at_.end() ? none : found->second;
  }

 private:
  std::unordered_map<std::string_view, size_t> at_;
  std::vector<size_t> past_labels_;
};

bool bx_loaded_next(const std::vector<std::string>& lines, const LabelIndex& labels, size_t next) {
  constexpr std::string_view kLoad = " MOV BX,";
  constexpr std::string_view kJump = " JMP ";
  for (int hops = 0; hops < 8 && next < lines.size(); ++hops) {
    const std::string_view line = lines[next];
    if (is_label(line)) {
      ++next;
      continue;
    }
    if (line.substr(0, kLoad.size()) == kLoad) return line.substr(kLoad.size()) != "[BX]";
    if (line.substr(0, kJump.size()) != kJump) return false;
    next = labels.find(line.substr(kJump.size()), lines.size()) + 1;
  }
  return false;
}

// Whether BX is dead at the code after line `next`: loaded there, or the
// argument count is set and a function of the module or the library called,
// which finds its arguments on the stack (not a run-time routine, "__", nor
// a call through BX).
bool bx_dead_at_call(const std::vector<std::string>& lines, const LabelIndex& labels, size_t next) {
  if (bx_loaded_next(lines, labels, next)) return true;
  if (next + 1 >= lines.size()) return false;
  const std::string& count = lines[next];
  const bool counted = count == " XOR AL,AL" || (starts_with(count, " MOV AL,") &&
                                                 hole_length('#', count, 8) == count.size() - 8);
  return counted && starts_with(lines[next + 1], " CALL _") &&
         !starts_with(lines[next + 1], " CALL __");
}

bool skip_next(const std::vector<std::string>& lines, const LabelIndex& labels, size_t next);

bool needs_met(Needs needs, const std::vector<std::string>& lines, const LabelIndex& labels,
               size_t next) {
  switch (needs) {
    case Needs::kNothing:
      return true;
    case Needs::kBxLoadedNext:
      return bx_loaded_next(lines, labels, next);
    case Needs::kBxDeadAtCall:
      return bx_dead_at_call(lines, labels, next);
    case Needs::kSkipNext:
      return skip_next(lines, labels, next);
  }
  return false;
}

// One walk over the lines with every rule of the table; true when one
// applied.
template <size_t kCount>
bool apply_rules(std::vector<std::string>& lines, const Rule (&rules)[kCount]) {
  // Each rule's first line up to its first hole: most lines fail there.
  // The rules are kept in buckets by the first characters of that head, as
  // many as the shortest head has, so that a line is tried only against the
  // rules that can start at it, still in the table's order.
  std::string_view heads[kCount];
  size_t key = std::string_view::npos;
  for (size_t r = 0; r < kCount; ++r) {
    const char* find = rules[r].find[0];
    size_t n = 0;
    while (find[n] != 0 && !is_hole(find + n)) ++n;
    heads[r] = std::string_view(find, n);
    key = std::min(key, n);
  }
  std::unordered_map<std::string_view, std::vector<size_t>> buckets;
  for (size_t r = 0; r < kCount; ++r) buckets[heads[r].substr(0, key)].push_back(r);
  // Rules that begin with the same pattern line share its match at a line:
  // the first line binds holes afresh, so its result depends on the line
  // alone. first[r] is the first rule with rule r's first pattern line.
  size_t first[kCount];
  for (size_t r = 0; r < kCount; ++r) {
    first[r] = r;
    for (size_t q = 0; q < r; ++q)
      if (std::strcmp(rules[q].find[0], rules[r].find[0]) == 0) {
        first[r] = q;
        break;
      }
  }
  size_t tried_at[kCount];  // the line + 1 at which first[r]'s match is known
  bool matched[kCount];
  Holes bound[kCount];
  std::fill(tried_at, tried_at + kCount, 0);
  const LabelIndex labels(lines);
  // The lines are copied to `out` only once a rule applies: a walk that
  // changes nothing copies nothing.
  std::vector<std::string> out;
  size_t kept = 0;  // lines[kept..i) are still to be copied
  bool changed = false;
  size_t i = 0;
  while (i < lines.size()) {
    const std::string_view line = lines[i];
    const auto bucket = line.size() < key ? buckets.end() : buckets.find(line.substr(0, key));
    if (bucket == buckets.end()) {
      ++i;
      continue;
    }
    bool applied = false;
    for (const size_t r : bucket->second) {
      const Rule& rule = rules[r];
      if (line.substr(0, heads[r].size()) != heads[r]) continue;
      const size_t f = first[r];
      if (tried_at[f] != i + 1) {
        bound[f] = Holes();
        matched[f] = match_line(rule.find[0], line, bound[f]);
        tried_at[f] = i + 1;
      }
      if (!matched[f]) continue;
      Holes holes = bound[f];
      size_t n = 1;
      while (n < 9 && rule.find[n] != nullptr && i + n < lines.size() &&
             match_line(rule.find[n], lines[i + n], holes))
        ++n;
      const bool whole = n == 9 || rule.find[n] == nullptr;
      if (!whole) continue;
      if (!needs_met(rule.needs, lines, labels, i + n)) continue;
      if (!changed) out.reserve(lines.size());
      // copies: jumps are followed in `lines`
      out.insert(out.end(), lines.begin() + kept, lines.begin() + i);
      for (int r = 0; r < 4 && rule.replace[r] != nullptr; ++r)
        out.push_back(fill(rule.replace[r], holes));
      i += n;
      kept = i;
      applied = changed = true;
      break;
    }
    if (!applied) ++i;
  }
  if (!changed) return false;
  out.insert(out.end(), lines.begin() + kept, lines.end());
  lines.swap(out);
  return true;
}

// Whether SI may hold anything but SP after the line: a label (reached from
// elsewhere), a jump, a change of SP, a load of SI, anything not an
// instruction of the code generator's.
bool unsettles_si(std::string_view line) {
  if (line.empty() || line[0] != ' ') return true;
  for (std::string_view head :
       {" J", " PUSH", " POP", " CALL", " RET", " ADD SP", " SUB SP", " MOV SI,", " XCHG SI", " DB",
        " DW", " INCLUDE", " PUBLIC", " EXTRN"}) {
    if (starts_with(line, head)) return true;
  }
  return false;
}

// Drops each " MOV SI,SP" that finds SI holding SP already.
void drop_repeated_si_loads(std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  bool si_is_sp = false;
  for (std::string& line : lines) {
    if (line == kLoadSiFromSp) {
      if (!si_is_sp) out.push_back(std::move(line));
      si_is_sp = true;
      continue;
    }
    if (unsettles_si(line)) si_is_sp = false;
    out.push_back(std::move(line));
  }
  lines.swap(out);
}

}  // namespace

namespace {

// A number written in decimal at `at` in `line` (its length in *n), or
// false.
bool number_at(std::string_view line, size_t at, long* value, size_t* n) {
  const size_t length = hole_length('#', line, at);
  if (length == 0 || length > 6) return false;
  *value = std::stol(std::string(line.substr(at, length)));
  *n = length;
  return true;
}

// The right side of an assignment to a local, between the code that keeps
// the local's address (pushed, or in DX) and the store through it: whether
// it leaves DX and SP alone and runs straight through, and, when the push
// is to go, the same lines with the offsets from SP made 2 smaller.
bool straight_right_side(const std::vector<std::string>& lines, size_t from, size_t to, int lower,
                         std::vector<std::string>* out) {
  constexpr std::string_view kSiBase = "[SI+";
  bool si_set = false;
  for (size_t i = from; i < to; ++i) {
    std::string line = lines[i];
    if (line.empty() || line[0] != ' ' || line.find("DX") != std::string::npos) return false;
    // (CWD, IDIV and IMUL write DX too.)
    for (std::string_view head :
         {" J", " PUSH", " POP", " CALL", " RET", " XCHG", " DB", " DW", " ADD SP", " SUB SP",
          " MOV SI,", " INCLUDE", " PUBLIC", " CWD", " IDIV", " IMUL", " DIV", " MUL"}) {
      if (starts_with(line, head) && line != kLoadSiFromSp) return false;
    }
    if (line == kLoadSiFromSp) si_set = true;
    if (line == " ADD BX,SP") {
      // A local's address: MOV BX,n just before, n made smaller.
      long value;
      size_t n;
      if (out->empty() || !starts_with(out->back(), " MOV BX,") ||
          !number_at(out->back(), 8, &value, &n) || 8 + n != out->back().size() || value < lower) {
        return false;
      }
      out->back() = " MOV BX," + std::to_string(value - lower);
    } else if (line.find("SP") != std::string::npos && line != kLoadSiFromSp) {
      return false;
    }
    const size_t base = line.find(kSiBase);
    if (base != std::string::npos) {
      long value;
      size_t n;
      if (!si_set || !number_at(line, base + kSiBase.size(), &value, &n) || value < lower)
        return false;
      line.replace(base + kSiBase.size(), n, std::to_string(value - lower));
    } else if (line.find("[SI]") != std::string::npos) {
      return false;
    }
    out->push_back(std::move(line));
  }
  return true;
}

// Whether the lines load BX before anything reads it.
bool bx_loaded_first(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (starts_with(line, " MOV BX,")) return line.find("BX]") == std::string::npos;
    if (line.find("BX") != std::string::npos) return false;
  }
  return false;
}

// One walk over the lines with a rewrite that, at a line, either puts its
// lines in `out` and says where the walk goes on, or says 0 (nothing to
// rewrite there). True when it rewrote anything.
template <typename Rewrite>
bool walk_with(std::vector<std::string>& lines, Rewrite rewrite) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  bool changed = false;
  size_t i = 0;
  while (i < lines.size()) {
    const size_t next = rewrite(lines, i, out);
    if (next != 0) {
      i = next;
      changed = true;
    } else {
      out.push_back(lines[i++]);
    }
  }
  lines.swap(out);
  return changed;
}

// An assignment to a local whose right side leaves DX and SP alone: the
// address neither pushed nor kept in DX, the value stored at SI (SP) with
// the local's offset. At line i: where the walk goes on, or 0.
//   MOV BX,n / ADD BX,SP / PUSH BX (or XCHG DX,BX) / right side /
//   POP DX (pushed) / MOV SI,DX / MOV [SI],BX (or BL)
// becomes the right side (offsets 2 smaller where it was pushed) and
//   MOV SI,SP / MOV [SI+n],BX
// A right side that reads the address in BX first (x += ...) keeps the
// address's two lines in front of it where it was pushed (the push goes all
// the same), and is left alone where the address was in DX.
size_t store_local_directly(const std::vector<std::string>& lines, size_t i,
                            std::vector<std::string>& out) {
  constexpr size_t kLongestRightSide = 48;
  long offset;
  size_t n;
  const bool head = i + 2 < lines.size() && starts_with(lines[i], " MOV BX,") &&
                    number_at(lines[i], 8, &offset, &n) && 8 + n == lines[i].size() &&
                    lines[i + 1] == " ADD BX,SP" &&
                    (lines[i + 2] == " PUSH BX  ;" || lines[i + 2] == " XCHG DX,BX");
  if (!head) return 0;
  const bool pushed = lines[i + 2] == " PUSH BX  ;";
  const std::vector<std::string_view> tail =
      pushed ? std::vector<std::string_view>{" POP DX", " MOV SI,DX"}
             : std::vector<std::string_view>{" MOV SI,DX"};
  // The end of the right side: the first line of the tail.
  size_t end = i + 3;
  while (end < lines.size() && end < i + 3 + kLongestRightSide && lines[end] != tail[0]) ++end;
  const size_t store = end + tail.size();
  std::vector<std::string> right;
  if (store >= lines.size() || (tail.size() == 2 && lines[end + 1] != tail[1]) ||
      (lines[store] != " MOV [SI],BX" && lines[store] != " MOV [SI],BL") ||
      !straight_right_side(lines, i + 3, end, pushed ? 2 : 0, &right) ||
      !(pushed || bx_loaded_first(right))) {
    return 0;
  }
  if (!bx_loaded_first(right)) {
    out.push_back(lines[i]);
    out.push_back(lines[i + 1]);
  }
  for (std::string& line : right) out.push_back(std::move(line));
  out.emplace_back(kLoadSiFromSp);
  out.push_back(" MOV [SI+" + std::to_string(offset) + "]," + lines[store].substr(10));
  return store + 1;
}

// A left operand pushed around a right side that leaves DX and SP alone
// goes to DX instead: PUSH BX / right side / POP DX becomes MOV DX,BX and
// the right side with its offsets from SP 2 smaller. At line i: where the
// walk goes on, or 0.
size_t keep_left_operand_in_dx(const std::vector<std::string>& lines, size_t i,
                               std::vector<std::string>& out) {
  constexpr size_t kLongestRightSide = 48;
  if (lines[i] != " PUSH BX  ;") return 0;
  size_t end = i + 1;
  while (end < lines.size() && end < i + 1 + kLongestRightSide && lines[end] != " POP DX") ++end;
  std::vector<std::string> right;
  if (end >= lines.size() || lines[end] != " POP DX" ||
      !straight_right_side(lines, i + 1, end, 2, &right)) {
    return 0;
  }
  out.emplace_back(" MOV DX,BX");
  for (std::string& line : right) out.push_back(std::move(line));
  return end + 1;
}

void apply_frame_rules(std::vector<std::string>& lines) {
  for (int walk = 0; walk < 4 && apply_rules(lines, kFrameRules); ++walk) {
  }
}

// Every rule, walk after walk while they change anything (a few walks).
void apply_all_rules(std::vector<std::string>& lines) {
  for (int walk = 0; walk < 4 && apply_rules(lines, kRules); ++walk) {
  }
}

// The line a jump to `label` runs first: past the labels after it. The
// line count when the label is not the function's own.
size_t landing(const std::vector<std::string>& lines, const LabelIndex& labels,
               const std::string& label) {
  return labels.past_labels(labels.find(label, lines.size()));
}

// Jumps: a JMP to a JMP goes to where that one goes, and a JMP to the label
// right after it is dropped, unless a "$+n" jump before it skips it.
void tidy_jumps(std::vector<std::string>& lines) {
  constexpr std::string_view kJump = " JMP ";
  const LabelIndex labels(lines);  // the label lines stay as they are
  for (std::string& line : lines) {
    if (!starts_with(line, kJump)) continue;
    std::string target = line.substr(kJump.size());
    for (int hops = 0; hops < 8; ++hops) {
      const size_t at = landing(lines, labels, target);
      if (at >= lines.size() || !starts_with(lines[at], kJump)) break;
      const std::string next = lines[at].substr(kJump.size());
      if (next == target) break;
      target = next;
    }
    line = std::string(kJump) + target;
  }
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (starts_with(line, kJump) && (out.empty() || out.back().find("$+") == std::string::npos)) {
      // The label among those right after the jump (the lines are as the
      // index found them: only jumps' targets changed above).
      const size_t at = labels.find(std::string_view(line).substr(kJump.size()), lines.size());
      if (at > i && at < labels.past_labels(i + 1)) continue;
    }
    out.push_back(line);
  }
  lines.swap(out);
}

// The conditional jumps of the code generator's "Jcc $+5" skips, each with
// the one that jumps when it does not.
struct Condition {
  std::string_view jump, opposite;
};
constexpr Condition kConditions[] = {
    {"JZ", "JNZ"}, {"JE", "JNZ"}, {"JNZ", "JZ"}, {"JS", "JNS"}, {"JNS", "JS"},
    {"JG", "JLE"}, {"JLE", "JG"}, {"JL", "JGE"}, {"JGE", "JL"}, {"JA", "JBE"},
    {"JBE", "JA"}, {"JB", "JAE"}, {"JAE", "JB"},
};
constexpr std::string_view kSkipJump = " $+5";

// The condition of a " Jcc $+5" line, which skips the 3-byte JMP after it;
// nullptr for any other line.
const Condition* skip_condition(std::string_view line) {
  if (line.size() < 2 + kSkipJump.size() || line[0] != ' ') return nullptr;
  if (line.substr(line.size() - kSkipJump.size()) != kSkipJump) return nullptr;
  const std::string_view jump = line.substr(1, line.size() - 1 - kSkipJump.size());
  for (const Condition& condition : kConditions) {
    if (condition.jump == jump) return &condition;
  }
  return nullptr;
}

bool is_jump_to_label(std::string_view line) { return starts_with(line, " JMP _"); }

// Whether line `next` is a skip over a jump, which reads the flags, and the
// code on both of its ways loads BX before it reads it.
bool skip_next(const std::vector<std::string>& lines, const LabelIndex& labels, size_t next) {
  return next + 1 < lines.size() && skip_condition(lines[next]) != nullptr &&
         is_jump_to_label(lines[next + 1]) && bx_loaded_next(lines, labels, next + 1) &&
         bx_loaded_next(lines, labels, next + 2);
}

// Whether a "$+n" jump stands right before line i: the bytes it skips must
// stay as they are.
bool after_skip(const std::vector<std::string>& lines, size_t i) {
  return i > 0 && lines[i - 1].find("$+") != std::string::npos;
}

// A skip over a jump to the labels right after a second jump: the skip turns
// the other way round and the first jump goes, as at the bottom of a loop
// whose test leaves it:
//   Jcc $+5 / JMP out / JMP back / out:   becomes   Jncc $+5 / JMP back / out:
void turn_skips_over_exits(std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const Condition* condition = skip_condition(lines[i]);
    if (condition != nullptr && i + 3 < lines.size() && is_jump_to_label(lines[i + 1]) &&
        is_jump_to_label(lines[i + 2]) && !after_skip(lines, i)) {
      const std::string definition = lines[i + 1].substr(5) + ":";
      bool exit_follows = false;
      for (size_t next = i + 3; next < lines.size() && is_label(lines[next]); ++next)
        exit_follows = exit_follows || lines[next] == definition;
      if (exit_follows) {
        out.push_back(" " + std::string(condition->opposite) + std::string(kSkipJump));
        out.push_back(lines[i + 2]);
        i += 2;
        continue;
      }
    }
    out.push_back(lines[i]);
  }
  lines.swap(out);
}

bool is_register(std::string_view operand) {
  for (std::string_view name : {"AX", "BX", "CX", "DX", "SI", "DI", "SP", "BP", "AL", "BL", "CL",
                                "DL", "AH", "BH", "CH", "DH"}) {
    if (operand == name) return true;
  }
  return false;
}

// The most bytes the line can assemble to: labels take none, the jumps and
// calls of the templates their fixed sizes, a case table its words, an
// instruction on registers alone two, any other instruction six (the longest
// 8086 instruction without a prefix, which the templates never write).
// kUnknownSize for anything else (a macro): no jump is shortened across it.
constexpr size_t kUnknownSize = 1000;
size_t most_bytes(std::string_view line) {
  if (is_label(line)) return 0;
  if (line.empty() || line[0] != ' ') return kUnknownSize;
  if (skip_condition(line) != nullptr) return 2;
  if (starts_with(line, " JMP _") || starts_with(line, " CALL _")) return 3;
  if (starts_with(line, " DW ")) {
    size_t words = 1;
    for (char ch : line) words += ch == ',' ? 1 : 0;
    return 2 * words;
  }
  size_t end = line.find(';');
  std::string_view code = line.substr(1, end == std::string_view::npos ? end : end - 1);
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  const size_t space = code.find(' ');
  const std::string_view mnemonic = code.substr(0, space);
  for (char ch : mnemonic) {
    if (!std::isupper(static_cast<unsigned char>(ch))) return kUnknownSize;
  }
  for (std::string_view known :
       {"MOV",  "ADD",  "SUB", "CMP", "AND", "OR",   "XOR",  "XCHG", "INC", "DEC",
        "NEG",  "NOT",  "SAR", "SAL", "SHR", "SHL",  "PUSH", "POP",  "CBW", "CWD",
        "IMUL", "IDIV", "MUL", "DIV", "LEA", "TEST", "ADC",  "SBB",  "RET", "CALL"}) {
    if (mnemonic != known) continue;
    if (space == std::string_view::npos) return 1;
    std::string_view operands = code.substr(space + 1);
    const size_t comma = operands.find(',');
    const bool registers =
        is_register(operands.substr(0, comma)) &&
        (comma == std::string_view::npos || is_register(operands.substr(comma + 1)));
    return registers ? 2 : 6;
  }
  return kUnknownSize;
}

// Each skip over a jump to a label of the function, " Jcc $+5 / JMP L",
// becomes the one conditional jump " Jncc L" where L is sure to be in the
// short jump's reach (-128 to 127 bytes from its end) by the most bytes each
// line between can take. Shortening one pair only brings the others closer.
void shorten_skips(std::vector<std::string>& lines) {
  const LabelIndex labels(lines);
  std::vector<size_t> start(lines.size() + 1, 0);  // the most bytes before each line
  for (size_t i = 0; i < lines.size(); ++i) start[i + 1] = start[i] + most_bytes(lines[i]);
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const Condition* condition = skip_condition(lines[i]);
    if (condition != nullptr && i + 1 < lines.size() && is_jump_to_label(lines[i + 1]) &&
        !after_skip(lines, i)) {
      const std::string target = lines[i + 1].substr(5);
      const size_t at = labels.find(target, lines.size());
      // From the end of the 2-byte jump that takes the pair's place.
      const bool in_reach = at < lines.size() && (at > i ? start[at] - start[i] - 5 <= 127
                                                         : start[i] + 2 - start[at] <= 128);
      if (in_reach) {
        out.push_back(" " + std::string(condition->opposite) + " " + target);
        ++i;
        continue;
      }
    }
    out.push_back(lines[i]);
  }
  lines.swap(out);
}

// A frame pointer: BP holds SP as it was right after the entry's PUSH BP, so
// that a local or an argument is one operand [BP+n] wherever SP stands, with
// no MOV SI,SP. The walk follows SP's distance below its value at the entry
// (2 once BP is pushed) through pushes, pops and SP's adjustments, takes
// each label's distance from the jumps to it (a case label's from the
// switch's call) and gives the function up, unchanged, at anything it cannot
// follow: a distance unknown or disagreeing, SP or BP used otherwise, SI
// read as SP where it may not be, a line it does not know.
constexpr const char kFramePush[] = " PUSH BP";
constexpr const char kFrameSet[] = " MOV BP,SP";
constexpr const char kFramePop[] = " POP BP";
constexpr long kUnknownDepth = -1;
constexpr long kSiPointer = -2;  // SI holds what the code loaded, not SP

// The lines that read the stack through SI holding SP, which the frame
// rewrites to BP: the peephole rules' [SI+n] forms and the swap of the
// stack's top word.
bool reads_stack_through_si(std::string_view line) {
  constexpr const char* kForms[] = {
      " MOV BX,[SI+#1]",       " MOV AL,[SI+#1]",       " MOV [SI+#1],BX", " MOV [SI+#1],BL",
      " INC WORD PTR [SI+#1]", " DEC WORD PTR [SI+#1]", " CMP BX,[SI+#1]", " ADD BX,[SI+#1]",
      " SUB BX,[SI+#1]",       " XCHG [SI],BX",
  };
  for (const char* form : kForms) {
    Holes holes;
    if (match_line(form, line, holes)) return true;
  }
  return false;
}

bool is_compiler_label(std::string_view line) {
  constexpr std::string_view kPrefix = "_VEK";
  if (!is_label(line) || !starts_with(line, kPrefix) || line.size() == kPrefix.size() + 1)
    return false;
  for (size_t i = kPrefix.size(); i + 1 < line.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(line[i])) == 0) return false;
  }
  return true;
}

// Whether the register's name stands in the line as a word of its own.
bool names_register(std::string_view line, std::string_view name) {
  for (size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
    const bool before = at > 0 && is_name_char(line[at - 1]);
    const bool after = at + name.size() < line.size() && is_name_char(line[at + name.size()]);
    if (!before && !after) return true;
  }
  return false;
}

// The code generator's [SP+n], written where SP stood `depth` below its
// entry value in the frame's code (the pushed BP counted). Without the
// pushed BP that SP was depth-2 below the entry. What lies below the entry
// (locals, pushed values) now lies 2 lower, under the saved BP; the return
// address and the arguments stay. BP is 2 below the entry SP.
std::string frame_operand(long offset, long depth) {
  const bool below_entry = offset < depth - 2;
  const long from_bp = offset - depth + (below_entry ? 2 : 4);
  return from_bp < 0 ? "[BP-" + std::to_string(-from_bp) + "]"
                     : "[BP+" + std::to_string(from_bp) + "]";
}

class FrameWalk {
 public:
  explicit FrameWalk(const std::vector<std::string>& lines) : lines_(lines) {}

  // The function's lines with the frame pointer, or false (and no change).
  bool rewrite(std::vector<std::string>* out) {
    // Each walk may learn the distance at labels reached by later jumps.
    for (int walk = 0; walk < 4; ++walk) {
      learned_ = false;
      if (!walk_lines(nullptr, nullptr, false)) return false;
      if (!learned_) break;
    }
    size_t saved = 0;
    if (!walk_lines(nullptr, &saved, true) || !walk_lines(out, nullptr, true)) return false;
    // PUSH BP, MOV BP,SP and a POP BP on each return cost three: kept
    // where more is saved, or in a function with a loop.
    return saved > 3 || (saved > 0 && has_loop_);
  }

 private:
  // One walk; `last` once every label's distance is known, when code at an
  // unknown distance (which nothing reaches) must leave SP, SI and BP alone.
  bool walk_lines(std::vector<std::string>* out, size_t* saved, bool last) {
    long depth = kUnknownDepth;
    long si_depth = kUnknownDepth;  // SI holds SP as it was at this distance
    bool entered = false, switch_table = false;
    has_loop_ = false;
    seen_.clear();
    for (size_t i = 0; i < lines_.size(); ++i) {
      const std::string& line = lines_[i];
      auto keep = [&]() {
        if (out != nullptr) out->push_back(line);
      };
      if (!entered) {
        if (is_label(line) && !is_compiler_label(line)) {
          entered = true;
          depth = 2;
          keep();
          if (out != nullptr) {
            out->emplace_back(kFramePush);
            out->emplace_back(kFrameSet);
          }
          continue;
        }
        if (!line.empty() && line[0] == ' ' && !starts_with(line, " PUBLIC")) return false;
        keep();
        continue;
      }
      if (is_label(line)) {
        if (is_compiler_label(line) == false) return false;  // a second function
        const std::string name = line.substr(0, line.size() - 1);
        if (!meet(name, depth, &depth)) return false;
        si_depth = kUnknownDepth;
        switch_table = false;
        keep();
        continue;
      }
      if (starts_with(line, " DW ") && switch_table) {
        const std::string_view operands = std::string_view(line).substr(4);
        const size_t comma = operands.find(',');
        if (comma != std::string_view::npos &&
            !meet(std::string(operands.substr(0, comma)), depth, nullptr))
          return false;
        keep();
        continue;
      }
      switch_table = false;
      if (starts_with(line, " DB ") || starts_with(line, " DW ")) {
        if (depth != kUnknownDepth) return false;  // data where code runs
        keep();
        continue;
      }
      if (names_register(line, "BP")) return false;
      if (depth == kUnknownDepth) {
        // Code no jump reaches: it must not touch SP, SI's SP or BP.
        if (last && (names_register(line, "SP") || line.find("[SI+") != std::string::npos))
          return false;
        keep();
        continue;
      }
      if (line == kLoadSiFromSp) {
        si_depth = depth;
        if (saved != nullptr) ++*saved;
        continue;  // not written: [SI+n] becomes [BP+m]
      }
      if (line == " ADD BX,SP") {
        long offset;
        size_t n;
        if (out == nullptr) {
          if (i == 0 || !starts_with(lines_[i - 1], " MOV BX,") ||
              !number_at(lines_[i - 1], 8, &offset, &n) || 8 + n != lines_[i - 1].size())
            return false;
          continue;
        }
        number_at(out->back(), 8, &offset, &n);
        out->back() = " LEA BX," + frame_operand(offset, depth);
        if (saved != nullptr) ++*saved;
        continue;
      }
      std::string written = line;
      const size_t base = line.find("[SI+");
      const size_t at = line.find("[SI]");
      if (si_depth >= 0 && (base != std::string::npos || at != std::string::npos)) {
        long offset = 0;
        size_t n = 0;
        if (!reads_stack_through_si(line) ||
            (base != std::string::npos && !number_at(line, base + 4, &offset, &n)))
          return false;
        if (base != std::string::npos) {
          written.replace(base, 4 + n + 1, frame_operand(offset, si_depth));
        } else {
          written.replace(at, 4, frame_operand(0, si_depth));
        }
      } else if (base != std::string::npos && si_depth != kSiPointer) {
        return false;  // SI unknown here
      }
      if (!follow(written, after_skip(lines_, i), &depth, &si_depth, &switch_table)) return false;
      if (line == " RET") {
        if (out != nullptr) out->emplace_back(kFramePop);
      }
      if (out != nullptr) out->push_back(std::move(written));
    }
    return entered;
  }

  // The distance after an instruction line; false where it cannot be known.
  // A jump that a "$+n" skip jumps over (`skipped`) does not end the code
  // that runs on.
  bool follow(const std::string& line, bool skipped, long* depth, long* si_depth,
              bool* switch_table) {
    long amount;
    size_t n;
    if (starts_with(line, " PUSH ")) {
      *depth += 2;
      return true;
    }
    if (starts_with(line, " POP ")) {
      *depth -= 2;
      if (names_register(line, "SI")) *si_depth = kSiPointer;
      return *depth >= 2;
    }
    if (starts_with(line, " SUB SP,") && number_at(line, 8, &amount, &n) && 8 + n == line.size()) {
      *depth += amount;
      return true;
    }
    if (starts_with(line, " ADD SP,") && number_at(line, 8, &amount, &n) && 8 + n == line.size()) {
      *depth -= amount;
      return *depth >= 2;
    }
    if (names_register(line, "SP")) return false;
    if (starts_with(line, " RET")) {
      if (line != " RET" || *depth != 2) return false;
      *depth = kUnknownDepth;
      return true;
    }
    if (starts_with(line, " JMP ")) {
      if (!starts_with(line, " JMP _") || !meet(line.substr(5), *depth, nullptr)) return false;
      if (!skipped) *depth = kUnknownDepth;
      *si_depth = kUnknownDepth;
      return true;
    }
    if (starts_with(line, " CALL ")) {
      *si_depth = kUnknownDepth;
      // The run time's long routines remove their 4 pushed bytes; another
      // run-time name may do anything with the stack.
      if (starts_with(line, " CALL __l")) {
        *depth -= 4;
        return *depth >= 2;
      }
      if (starts_with(line, " CALL __")) return false;
      *switch_table = line == " CALL _VEKSWITCH";
      return true;
    }
    if (starts_with(line, " J")) {
      if (skip_condition(line) != nullptr || line.find("$+3") != std::string::npos) return true;
      return false;
    }
    if (most_bytes(line) == kUnknownSize) return false;
    // SI holding SP is read only as [SI+n] or [SI], made [BP+m] before.
    if (starts_with(line, " MOV SI,")) {
      *si_depth = kSiPointer;
      return !names_register(std::string_view(line).substr(8), "SI");
    }
    return *si_depth < 0 || !names_register(line, "SI");
  }

  // A label or a jump's target met at a distance: the one it is known at is
  // taken where the distance is unknown here (in `*now`), else both agree.
  bool meet(const std::string& name, long depth, long* now) {
    auto found = depths_.find(name);
    if (found == depths_.end()) {
      if (depth != kUnknownDepth) {
        depths_[name] = depth;
        learned_ = true;
        if (now == nullptr) has_loop_ = has_loop_ || seen_.count(name) != 0;
      }
      if (now != nullptr) seen_.insert(name);
      return true;
    }
    if (now == nullptr && seen_.count(name) != 0) has_loop_ = true;
    if (now != nullptr) seen_.insert(name);
    if (depth == kUnknownDepth) {
      if (now != nullptr) *now = found->second;
      return true;
    }
    return found->second == depth;
  }

  const std::vector<std::string>& lines_;
  std::map<std::string, long> depths_;
  std::set<std::string> seen_;  // the labels the walk has passed
  bool learned_ = false;
  bool has_loop_ = false;
};

// Whether the lines from `from` to `to` run straight through and leave SI,
// SP and the stack alone (no more than kLongestPlainRun of them).
constexpr size_t kLongestPlainRun = 48;
bool plain_run(const std::vector<std::string>& lines, size_t from, size_t to) {
  if (to - from > kLongestPlainRun) return false;
  for (size_t i = from; i < to; ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] != ' ' || most_bytes(line) == kUnknownSize) return false;
    // (An XCHG may swap with the word on the stack's top, at BP too.)
    for (std::string_view head : {" PUSH", " POP", " CALL", " RET", " XCHG", " J"}) {
      if (starts_with(line, head)) return false;
    }
    if (names_register(line, "SI") || names_register(line, "SP")) return false;
  }
  return true;
}

// A store through an address that waits on the stack while the value is
// made: PUSH BX / value / POP DX / MOV SI,DX / MOV [SI],BX (or BL) takes
// the address to SI instead, where the value's code leaves SI alone:
// MOV SI,BX / value / MOV [SI],BX. An address that is a local's (LEA BX,
// [BP+n] before the push) and a value that loads BX first: the value, then
// MOV [BP+n],BX. At line i: where the walk goes on, or 0.
size_t store_through_si(const std::vector<std::string>& lines, size_t i,
                        std::vector<std::string>& out) {
  if (lines[i] != " PUSH BX  ;") return 0;
  size_t end = i + 1;
  while (end < lines.size() && end <= i + 1 + kLongestPlainRun && lines[end] != " POP DX") ++end;
  if (end + 2 >= lines.size() || lines[end] != " POP DX" || lines[end + 1] != " MOV SI,DX" ||
      (lines[end + 2] != " MOV [SI],BX" && lines[end + 2] != " MOV [SI],BL") ||
      !plain_run(lines, i + 1, end)) {
    return 0;
  }
  const std::string source = lines[end + 2].substr(std::string_view(" MOV [SI],").size());
  Holes holes;
  const std::vector<std::string> value(lines.begin() + i + 1, lines.begin() + end);
  if (!out.empty() && match_line(" LEA BX,%1", out.back(), holes) && bx_loaded_first(value)) {
    const std::string target(holes.text[1]);
    out.pop_back();
    for (const std::string& line : value) out.push_back(line);
    out.push_back(" MOV " + target + "," + source);
    return end + 3;
  }
  out.emplace_back(" MOV SI,BX");
  for (const std::string& line : value) out.push_back(line);
  out.push_back(lines[end + 2]);
  return end + 3;
}

// The function's locals and arguments at [BP+n] where that saves more than
// the frame costs.
void use_frame_pointer(std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size() + 8);
  FrameWalk walk(lines);
  if (walk.rewrite(&out)) lines.swap(out);
}

// Calls of the functions that never read the count pass none: the
// " MOV AL,n" or " XOR AL,AL" right before " CALL _name" goes.
void drop_unread_counts(std::vector<std::string>& lines, const std::set<std::string>& countless) {
  if (countless.empty()) return;
  constexpr std::string_view kCall = " CALL ";
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool count = line == " XOR AL,AL" || (starts_with(line, " MOV AL,") &&
                                                hole_length('#', line, 8) == line.size() - 8);
    if (count && i + 1 < lines.size() && starts_with(lines[i + 1], kCall) &&
        countless.count(lines[i + 1].substr(kCall.size())) != 0) {
      continue;
    }
    out.push_back(line);
  }
  lines.swap(out);
}

}  // namespace

namespace {

bool names_accumulator(std::string_view text) {
  return names_register(text, "AL") || names_register(text, "AX") || names_register(text, "AH");
}

// How a line uses AL and AX: it writes them without reading them (a load,
// a POP AX, XOR AL,AL), reads them (named otherwise, or read by CBW, CWD,
// a multiply or a divide), or leaves them alone.
enum class Accumulator { kWritten, kRead, kUntouched };
Accumulator accumulator_use(std::string_view line) {
  if (line == " XOR AL,AL" || line == " POP AX") return Accumulator::kWritten;
  if (starts_with(line, " MOV AL,") || starts_with(line, " MOV AX,")) {
    return names_accumulator(line.substr(8)) ? Accumulator::kRead : Accumulator::kWritten;
  }
  for (std::string_view head : {" CBW", " CWD", " IMUL", " IDIV", " MUL", " DIV"}) {
    if (starts_with(line, head)) return Accumulator::kRead;
  }
  return names_accumulator(line) ? Accumulator::kRead : Accumulator::kUntouched;
}

}  // namespace

// A function reads its count where a line reads AL or AX with no write of
// them before it in its straight run of code (the count is all AL holds
// from the entry on), where it calls VEKARGC, or where a line's effect is
// unknown (a macro, a string instruction).
std::string countless_function(const std::string& text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text.data() + start, end - start);
    start = end + 1;
  }
  size_t entry = 0;
  while (entry < lines.size() && !(is_label(lines[entry]) && !is_compiler_label(lines[entry]))) {
    if (!lines[entry].empty() && lines[entry][0] == ' ' && !starts_with(lines[entry], " PUBLIC"))
      return "";
    ++entry;
  }
  if (entry == lines.size()) return "";
  for (size_t i = entry + 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (is_label(line)) {
      if (!is_compiler_label(line)) return "";  // a second function
      continue;
    }
    if (line.empty() || line[0] != ' ') return "";
    if (starts_with(line, " DB ") || starts_with(line, " DW ")) continue;
    if (starts_with(line, " CALL _VEKARGC") || most_bytes(line) == kUnknownSize) return "";
    if (accumulator_use(line) != Accumulator::kRead) continue;
    size_t back = i;
    Accumulator before = Accumulator::kRead;
    while (back > entry + 1) {
      const std::string_view previous = lines[--back];
      if (is_label(previous) || starts_with(previous, " J") || starts_with(previous, " CALL") ||
          starts_with(previous, " RET"))
        break;
      before = accumulator_use(previous);
      if (before == Accumulator::kWritten) break;
    }
    if (before != Accumulator::kWritten) return "";
  }
  return std::string(lines[entry].substr(0, lines[entry].size() - 1));
}

std::string peephole(const std::string& text, const std::set<std::string>& countless) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, start, end - start);
    start = end + 1;
  }
  apply_all_rules(lines);
  if (walk_with(lines, store_local_directly)) apply_all_rules(lines);
  if (walk_with(lines, keep_left_operand_in_dx)) apply_all_rules(lines);
  turn_skips_over_exits(lines);
  tidy_jumps(lines);
  drop_repeated_si_loads(lines);
  use_frame_pointer(lines);
  apply_frame_rules(lines);
  if (walk_with(lines, store_through_si)) apply_frame_rules(lines);
  // The frame's operands leave more right sides without DX.
  if (walk_with(lines, keep_left_operand_in_dx)) apply_frame_rules(lines);
  drop_unread_counts(lines, countless);
  shorten_skips(lines);
  std::string out;
  out.reserve(text.size());
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
  // A text whose last line had no line feed keeps it so.
  if (!text.empty() && text.back() != '\n' && !out.empty()) out.pop_back();
  return out;
}

std::vector<std::string> peephole_lines() {
  std::vector<std::string> lines;
  auto add_replacements = [&lines](const Rule& rule) {
    for (int r = 0; r < 4 && rule.replace[r] != nullptr; ++r) {
      std::string line = rule.replace[r];
      for (size_t at = 0; at + 1 < line.size(); ++at) {
        if (!is_hole(line.c_str() + at)) continue;
        line.replace(at, 2, line[at] == '#' ? "2" : line[at] == '@' ? "_x" : "[BP-2]");
      }
      lines.push_back(line);
    }
  };
  for (const Rule& rule : kRules) add_replacements(rule);
  // The frame pointer's lines: its own, and each [SI+n] of a rule at BP.
  for (size_t i = 0, count = lines.size(); i < count; ++i) {
    std::string line = lines[i];
    const size_t at = line.find("[SI+");
    if (at != std::string::npos) lines.push_back(line.replace(at, 3, "[BP"));
  }
  for (const char* line :
       {kFramePush, kFrameSet, kFramePop, " LEA BX,[BP+2]", " LEA BX,[BP-2]", " XCHG [BP-4],BX"})
    lines.emplace_back(line);
  for (const Rule& rule : kFrameRules) add_replacements(rule);
  for (const Condition& condition : kConditions) {
    lines.push_back(" " + std::string(condition.jump) + std::string(kSkipJump));
    lines.push_back(" " + std::string(condition.jump) + " _x");
  }
  return lines;
}

void begin_function_text(Compilation& c) {
  if (!c.options.optimize) return;
  end_function_text(c);  // a definition given up on the way
  c.emit.function_text.clear();
  c.emit.function_has_asm = false;
  c.emit.collecting = true;
}

void end_function_text(Compilation& c) {
  Emitter& e = c.emit;
  if (!e.collecting) return;
  e.collecting = false;
  if (!e.function_has_asm) {
    const std::string name = countless_function(e.function_text);
    if (!name.empty()) e.countless_functions.insert(name);  // its own calls too
  }
  const std::string text = e.function_has_asm ? std::move(e.function_text)
                                              : peephole(e.function_text, e.countless_functions);
  e.function_text.clear();
  emit_bytes(e, text.data(), text.size());
}

void release_function_text(Emitter& e) {
  if (!e.collecting) return;
  e.collecting = false;
  hand_over_output(e);
  e.platform.write_bytes(e.output_unit, e.function_text.data(), e.function_text.size());
  e.function_text.clear();
}

}  // namespace vek
