/*
 * Turns a line of MASM-style 8086 assembly into NASM text, or refuses it with a reason. A labelled
 * line has its label split off, and the rest goes the way of a plain line: DB and DW to the data
 * translator, other mnemonics to a table lookup, then operand parsing, then the rules of the
 * mnemonic's form. Output is rebuilt from parsed pieces, so what the parsers do not recognise is
 * refused rather than copied through. The translators keep no state between lines. Anonymous
 * labels leave here as two-character markers, which a separate pass numbers with counters the
 * caller owns, so that pass must see the lines in program order.
 */
#include "runner/translate/masm.h"

#include <cstdio>
#include <vector>

#include "runner/translate/line_text.h"
#include "runner/translate/operands.h"

namespace runner {
namespace {

// Registers of later processors: refused, rather than taken for names.
const char* const kLaterRegisters[] = {"EAX", "EBX", "ECX", "EDX", "ESI",
                                       "EDI", "ESP", "EBP", "FS",  "GS"};

// Words of the operand syntax; they cannot be names of the program's own.
const char* const kOperatorWords[] = {"PTR",  "OFFSET", "BYTE", "WORD", "SHORT",
                                      "NEAR", "FAR",    "DUP",  "SEG"};

// A name of the program's own: a letter, then letters, digits and "_".
bool is_own_name(const std::string& s) {
  // Longer names than 31 characters are refused, not cut. Names that fail here may still pass as
  // compiler names through is_name, which begin with "_".
  if (s.empty() || s.size() > 31 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  // The word test folds case first, so "ptr" is as much refused as "PTR". Without these two tests
  // a mistyped operand such as "BYTE" alone would pass as a label.
  if (find_register(s)) return false;
  for (const char* word : kOperatorWords) {
    if (upper(s) == word) return false;
  }
  return true;
}

// Takes both spellings a line may use: the compiler's "_total" and a hand-written "total". Callers
// pass the result through nasm_name, which writes the second as "$total".
bool is_any_name(const std::string& s) { return is_name(s) || is_own_name(s); }

// Splits at commas outside quotes.
std::vector<std::string> split_list(const std::string& text) {
  // A doubled quote closes and reopens the string, so a comma after it is still inside: 'it''s,
  // ok' stays one item. The result has at least one item, and "a,,b" gives an empty one in the
  // middle, which is left to the caller to judge.
  std::vector<std::string> items;
  std::string item;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ',') {
      items.push_back(trim(item));
      item.clear();
      continue;
    }
    item += c;
  }
  items.push_back(trim(item));
  return items;
}

// One parsed operand. The default kind matters: parse_operand leaves it in place for numbers and
// for OFFSET, so an OFFSET is a kNumber with `address` set. Code that reads `value` must look at
// `address` first, because an OFFSET leaves `value` at 0 and carries its meaning in `text`.
struct Operand {
  enum Kind { kRegister, kSegment, kNumber, kMemory, kName, kHere } kind = kNumber;
  // Stays unknown for numbers, labels and memory written without PTR; two_operands then takes the
  // size from the other operand.
  Size size = Size::kUnknown;
  bool sized = false;  // BYTE PTR or WORD PTR was written
  bool short_jump = false;
  bool address = false;  // an OFFSET: a word value, not range-checked
  long value = 0;
  std::string text;  // NASM text; for memory the bracketed address without size
};

// `u` must already be upper case. The word has to be followed by a blank, so a name such as
// "WORDS" is not taken for a prefix.
bool starts_with_word(const std::string& u, const char* word) {
  size_t n = std::char_traits<char>::length(word);
  return u.compare(0, n, word) == 0 && u.size() > n && is_blank(u[n]);
}

// "name", "name+n" or "name-n" as an address value.
bool parse_address(const std::string& text, std::string* nasm) {
  // With no sign, find_first_of gives npos and the substring is the whole text. The sign is copied
  // separately from the number, so a number that brings its own minus is refused: "_buf+2" becomes
  // "_buf+2", while "_buf+-2" fails.
  size_t sign = text.find_first_of("+-");
  std::string name = trim(text.substr(0, sign));
  if (!is_any_name(name)) return false;
  *nasm = nasm_name(name);
  if (sign == std::string::npos) return true;
  long value = 0;
  std::string number;
  if (!parse_number(text.substr(sign + 1), NumberForm::kMasm, &value, &number) || number[0] == '-')
    return false;
  *nasm += text[sign] + number;
  return true;
}

// A memory operand: an optional segment override, then terms joined by "+"
// and "-" with brackets standing for "+": at most one name, one base (BX or
// BP) and one index (SI or DI) register, and numbers.
bool parse_memory(const std::string& text, Operand* op, std::string* error) {
  // Rewrites the brackets into plain operators, collects the terms into slots, then writes them
  // back in one fixed order. For example "ES:_tab[BX][SI+2]" comes out as "[ES:_tab+BX+SI+2]",
  // with the segment override moved inside the brackets as NASM wants it.
  std::string s = trim(text);
  std::string segment;
  if (s.size() > 3 && s[2] == ':') {
    const Register* r = find_register(s.substr(0, 2));
    if (!r || !r->segment) {
      *error = "not a memory operand";
      return false;
    }
    segment = std::string(r->name) + ":";
    s = trim(s.substr(3));
  }
  // After this pass "_tab[BX][SI+2]" reads "_tab+BX +SI+2 ", so the loop below needs no knowledge
  // of brackets. `bracket` remembers that there was a pair, which the check after the loop needs.
  bool bracket = false, open = false;
  for (char& c : s) {
    if (c == '[') {
      if (open) return *error = "brackets inside brackets", false;
      open = bracket = true;
      c = '+';
    } else if (c == ']') {
      if (!open) return *error = "unbalanced brackets", false;
      open = false;
      c = ' ';
    }
  }
  if (open) return *error = "unbalanced brackets", false;
  std::string name, base, index;
  long displacement = 0;
  int sign = 1;
  // Starting as true lets an expression begin with an operator, as "[BX]" does once its bracket is
  // a "+".
  bool after_operator = true;  // a term must follow an operator or the start
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (is_blank(c)) {
      ++i;
    } else if (c == '+' || c == '-') {
      // Signs multiply until the next term: the "+" made from a bracket leaves an earlier minus
      // standing, and two minuses cancel. The sign goes back to plus after each term.
      if (c == '-') sign = -sign;
      after_operator = true;
      ++i;
    } else {
      size_t end = s.find_first_of("+- \t", i);
      std::string term = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? s.size() : end;
      // Two terms with only blanks between them are refused. This also catches "[BX]4", where the
      // closing bracket has become a blank.
      if (!after_operator) return *error = "not a memory operand", false;
      const Register* r = find_register(term);
      long value = 0;
      std::string number;
      if (r) {
        std::string reg = r->name;
        std::string* slot = reg == "BX" || reg == "BP"   ? &base
                            : reg == "SI" || reg == "DI" ? &index
                                                         : nullptr;
        // A filled slot refuses "[BX+BP]" and "[SI+DI]", pairs the 8086 cannot encode. Other
        // registers have no slot, and a register can be added but not subtracted.
        if (!slot || !slot->empty() || sign < 0) {
          *error = "the 8086 addresses memory by BX or BP, plus SI or DI, plus a displacement";
          return false;
        }
        *slot = reg;
      } else if (parse_number(term, NumberForm::kMasm, &value, &number)) {
        // Numbers are folded into one sum, so "[BX+6-2]" is written as "[BX+4]". The range is
        // checked on the total after the loop.
        displacement += sign * value;
      } else if (is_any_name(term) && name.empty() && sign > 0) {
        name = nasm_name(term);
      } else {
        *error = "not a memory operand";
        return false;
      }
      sign = 1;
      after_operator = false;
    }
  }
  // A dangling operator is refused here, and so are empty brackets, since "[]" turns into "+ "
  // with no term. Without brackets a name is required: "_x+2" is memory, but "BX+2" is not.
  if (after_operator || (!bracket && name.empty())) {
    *error = "not a memory operand";
    return false;
  }
  if (displacement < -32768 || displacement > 65535) {
    *error = "displacement out of range";
    return false;
  }
  std::string address;
  for (const std::string* part : {&name, &base, &index}) {
    if (part->empty()) continue;
    if (!address.empty()) address += "+";
    address += *part;
  }
  // A displacement of 0 is dropped when a name or register is there, but written when it is the
  // whole address, so the brackets are never empty. A negative number brings its own minus, so
  // only a positive one needs the "+".
  if (address.empty()) {
    address = std::to_string(displacement);
  } else if (displacement != 0) {
    address += (displacement > 0 ? "+" : "") + std::to_string(displacement);
  }
  // The size is left alone here; parse_operand sets it afterwards when BYTE PTR or WORD PTR came
  // first.
  op->kind = Operand::kMemory;
  op->text = "[" + segment + address + "]";
  return true;
}

// A name, or @B / @F for the anonymous label before or after, as NASM text.
bool label_text(const std::string& text, std::string* nasm) {
  // "@b" and "@f" work in either case. They become markers rather than names because the label's
  // number depends on the lines around it; number_anonymous_labels puts the number in later.
  std::string u = upper(text);
  if (u == "@B" || u == "@F") {
    *nasm = u == "@B" ? kAnonymousBack : kAnonymousForward;
    return true;
  }
  if (!is_any_name(text)) return false;
  *nasm = nasm_name(text);
  return true;
}

// Tries the operand shapes from the most specific to the least, and the order carries meaning.
// Registers, numbers and the later processors' registers come before names, since "EAX" would
// otherwise pass as a label of the program's own. A bare name is reported as kName, because only
// the instruction decides whether it is a jump target or memory. What is left, such as "[BX]",
// "_x+2" or "ES:[DI]", goes to parse_memory, whose error then stands.
bool parse_operand(const std::string& text, Operand* op, std::string* error) {
  std::string s = trim(text);
  std::string u = upper(s);
  *op = Operand();
  if (s.empty()) return *error = "an operand is missing", false;
  if (starts_with_word(u, "BYTE") || starts_with_word(u, "WORD")) {
    std::string rest = trim(s.substr(4));
    if (!starts_with_word(upper(rest), "PTR")) return *error = "BYTE and WORD need PTR", false;
    if (!parse_memory(rest.substr(3), op, error)) return false;
    op->size = u[0] == 'B' ? Size::kByte : Size::kWord;
    op->sized = true;
    return true;
  }
  if (starts_with_word(u, "SHORT")) {
    if (!label_text(trim(s.substr(5)), &op->text)) return *error = "SHORT needs a label", false;
    op->kind = Operand::kName;
    op->short_jump = true;
    return true;
  }
  if (starts_with_word(u, "OFFSET")) {
    if (!parse_address(trim(s.substr(6)), &op->text)) {
      return *error = "OFFSET needs a name, optionally +n or -n", false;
    }
    // The kind stays kNumber from the reset above, so an OFFSET is accepted where an immediate is.
    // This flag is what tells it from a literal 0.
    op->address = true;
    return true;
  }
  if (const Register* r = find_register(s)) {
    op->kind = r->segment ? Operand::kSegment : Operand::kRegister;
    op->size = r->size;
    op->text = r->name;
    return true;
  }
  if (u.size() > 2 && u[0] == '$' && (u[1] == '+' || u[1] == '-')) {
    long value = 0;
    std::string number;
    if (!parse_number(u.substr(2), NumberForm::kMasm, &value, &number) || number[0] == '-') {
      return *error = "$ needs +n or -n", false;
    }
    op->kind = Operand::kHere;
    op->text = u.substr(0, 2) + number;
    return true;
  }
  if (parse_number(s, NumberForm::kMasm, &op->value, &op->text)) return true;
  if (std::isdigit(static_cast<unsigned char>(u[0])) ||
      (u[0] == '-' && u.size() > 1 && std::isdigit(static_cast<unsigned char>(u[1])))) {
    return *error = "not a number of 16 bits", false;
  }
  for (const char* later : kLaterRegisters) {
    if (u == later) return *error = "not a register of the 8086", false;
  }
  if (label_text(s, &op->text)) {
    op->kind = Operand::kName;
    return true;
  }
  return parse_memory(s, op, error);
}

// Where a name is data, it is the memory it names, as in the compiler's MOVs.
void as_memory(Operand* op) {
  // "MOV AX,_n" thus reads "[_n]". A SHORT label stays a name, so the register-or-memory checks
  // that follow refuse it as data.
  if (op->kind == Operand::kName && !op->short_jump) {
    op->kind = Operand::kMemory;
    op->text = "[" + op->text + "]";
  }
}

bool is_register_or_memory(const Operand& op) {
  return op.kind == Operand::kRegister || op.kind == Operand::kMemory;
}

// NASM has no PTR: "BYTE PTR [BX]" is written "BYTE [BX]". The size word appears only when the
// source had one.
std::string operand_text(const Operand& op) {
  if (op.kind == Operand::kMemory && op.sized) {
    return (op.size == Size::kByte ? "BYTE " : "WORD ") + op.text;
  }
  return op.text;
}

const char* const kNeedSize =
    "the size of the memory operand is not known: write BYTE PTR or WORD PTR";

// A number's range against the size the other operand gives it.
bool check_number(const Operand& number, Size size, std::string* error) {
  // The address behind an OFFSET is not known here, so only its width can be checked: a word fits,
  // a byte does not.
  if (number.address) {
    if (size == Size::kByte) return *error = "an OFFSET is a word", false;
    return true;
  }
  if (!fits(number.value, size)) return *error = "number out of range", false;
  return true;
}

// Groups mnemonics that share operand rules. with_operands switches on it, so a mnemonic whose
// rules match an existing group needs only a table row, while new rules need a new form and a case
// there.
enum class Form {
  kPlain,     // no operands
  kMove,      // MOV: as kArith, and segment registers
  kArith,     // ADD, ADC, SUB, SBB, CMP, AND, OR, XOR, TEST
  kExchange,  // XCHG
  kLoad,      // LEA
  kUnary,     // INC, DEC, NEG, NOT, MUL, IMUL, DIV, IDIV
  kShift,     // by 1 or by CL
  kPush,
  kPop,
  kInterrupt,
  kReturn,
  kBranch,  // conditional jumps: short
  kLoop,    // LOOP, LOOPE, LOOPNE, JCXZ: short by nature
  kJump,
  kCall,
  kRepeat,  // REP prefixes before a string instruction
};

struct Mnemonic {
  const char* name;
  Form form;
};

// The list of accepted instructions, apart from DB and DW: a mnemonic without a row is refused.
// Names must be in upper case, because the lookup compares them exactly with upper-cased text.
const Mnemonic kMnemonics[] = {
    {"MOV", Form::kMove},      {"ADD", Form::kArith},     {"ADC", Form::kArith},
    {"SUB", Form::kArith},     {"SBB", Form::kArith},     {"CMP", Form::kArith},
    {"AND", Form::kArith},     {"OR", Form::kArith},      {"XOR", Form::kArith},
    {"TEST", Form::kArith},    {"XCHG", Form::kExchange}, {"LEA", Form::kLoad},
    {"INC", Form::kUnary},     {"DEC", Form::kUnary},     {"NEG", Form::kUnary},
    {"NOT", Form::kUnary},     {"MUL", Form::kUnary},     {"IMUL", Form::kUnary},
    {"DIV", Form::kUnary},     {"IDIV", Form::kUnary},    {"SHL", Form::kShift},
    {"SAL", Form::kShift},     {"SHR", Form::kShift},     {"SAR", Form::kShift},
    {"ROL", Form::kShift},     {"ROR", Form::kShift},     {"RCL", Form::kShift},
    {"RCR", Form::kShift},     {"PUSH", Form::kPush},     {"POP", Form::kPop},
    {"INT", Form::kInterrupt}, {"RET", Form::kReturn},    {"JMP", Form::kJump},
    {"CALL", Form::kCall},     {"LOOP", Form::kLoop},     {"LOOPE", Form::kLoop},
    {"LOOPZ", Form::kLoop},    {"LOOPNE", Form::kLoop},   {"LOOPNZ", Form::kLoop},
    {"JCXZ", Form::kLoop},     {"REP", Form::kRepeat},    {"REPE", Form::kRepeat},
    {"REPZ", Form::kRepeat},   {"REPNE", Form::kRepeat},  {"REPNZ", Form::kRepeat},
    {"JA", Form::kBranch},     {"JAE", Form::kBranch},    {"JB", Form::kBranch},
    {"JBE", Form::kBranch},    {"JC", Form::kBranch},     {"JNC", Form::kBranch},
    {"JE", Form::kBranch},     {"JNE", Form::kBranch},    {"JZ", Form::kBranch},
    {"JNZ", Form::kBranch},    {"JG", Form::kBranch},     {"JGE", Form::kBranch},
    {"JL", Form::kBranch},     {"JLE", Form::kBranch},    {"JNA", Form::kBranch},
    {"JNAE", Form::kBranch},   {"JNB", Form::kBranch},    {"JNBE", Form::kBranch},
    {"JNG", Form::kBranch},    {"JNGE", Form::kBranch},   {"JNL", Form::kBranch},
    {"JNLE", Form::kBranch},   {"JO", Form::kBranch},     {"JNO", Form::kBranch},
    {"JP", Form::kBranch},     {"JNP", Form::kBranch},    {"JPE", Form::kBranch},
    {"JPO", Form::kBranch},    {"JS", Form::kBranch},     {"JNS", Form::kBranch},
    {"CBW", Form::kPlain},     {"CWD", Form::kPlain},     {"CLC", Form::kPlain},
    {"STC", Form::kPlain},     {"CMC", Form::kPlain},     {"CLD", Form::kPlain},
    {"STD", Form::kPlain},     {"CLI", Form::kPlain},     {"STI", Form::kPlain},
    {"NOP", Form::kPlain},     {"PUSHF", Form::kPlain},   {"POPF", Form::kPlain},
    {"LAHF", Form::kPlain},    {"SAHF", Form::kPlain},    {"XLAT", Form::kPlain},
    {"XLATB", Form::kPlain},   {"MOVSB", Form::kPlain},   {"MOVSW", Form::kPlain},
    {"LODSB", Form::kPlain},   {"LODSW", Form::kPlain},   {"STOSB", Form::kPlain},
    {"STOSW", Form::kPlain},   {"CMPSB", Form::kPlain},   {"CMPSW", Form::kPlain},
    {"SCASB", Form::kPlain},   {"SCASW", Form::kPlain},   {"AAA", Form::kPlain},
    {"AAS", Form::kPlain},     {"DAA", Form::kPlain},     {"DAS", Form::kPlain},
};

// What may follow a REP prefix. These also have kPlain rows in the table above, which let them
// stand alone; a new string instruction needs both entries.
const char* const kStringInstructions[] = {"MOVSB", "MOVSW", "LODSB", "LODSW", "STOSB",
                                           "STOSW", "CMPSB", "CMPSW", "SCASB", "SCASW"};

const Mnemonic* find_mnemonic(const std::string& u) {
  for (const Mnemonic& m : kMnemonics) {
    if (u == m.name) return &m;
  }
  return nullptr;
}

MasmLine refuse(const std::string& why) {
  MasmLine line;
  line.error = why;
  return line;
}

// `defines` takes the name as the source spells it, not its NASM form with "$". The data sizes are
// left for data() to fill in afterwards.
MasmLine accept(const std::string& nasm, const std::string& defines = "") {
  MasmLine line;
  line.ok = true;
  line.nasm = nasm;
  line.defines = defines;
  return line;
}

// MOV and the two-operand arithmetic: sizes agree, at most one memory
// operand, numbers fit the size.
MasmLine two_operands(const std::string& mnemonic, bool move, Operand dst, Operand src) {
  // The operands come in by value, so turning bare names into memory does not disturb the caller's
  // list. It has to happen first, since the checks below know nothing of kName. "ADD _n,AX" leaves
  // here as "ADD [_n],AX".
  as_memory(&dst);
  as_memory(&src);
  std::string error;
  bool segment = dst.kind == Operand::kSegment || src.kind == Operand::kSegment;
  if (segment) {
    // `other` is the operand that is not the segment register; when both are, the equal kinds
    // refuse it. "MOV DS,AX" passes, while "MOV DS,5", "MOV DS,ES" and "ADD AX,DS" do not.
    const Operand& other = dst.kind == Operand::kSegment ? src : dst;
    if (!move || dst.kind == src.kind ||
        !(other.kind == Operand::kMemory ||
          (other.kind == Operand::kRegister && other.size == Size::kWord))) {
      return refuse("a segment register moves only to or from a word register or memory");
    }
    if (dst.text == "CS") return refuse("MOV cannot load CS");
  } else if (!is_register_or_memory(dst)) {
    return refuse("the first operand must be a register or memory");
  } else if (src.kind != Operand::kNumber && !is_register_or_memory(src)) {
    return refuse("the second operand must be a register, memory or a number");
  }
  if (dst.kind == Operand::kMemory && src.kind == Operand::kMemory) {
    return refuse("two memory operands");
  }
  // One operand can lend its size to the other: in "MOV _n,AL" the memory is a byte because AL is.
  // That size is also what a number is checked against.
  Size size = dst.size != Size::kUnknown ? dst.size : src.size;
  if (dst.size != Size::kUnknown && src.size != Size::kUnknown && dst.size != src.size) {
    return refuse("the operands differ in size");
  }
  if (size == Size::kUnknown) {
    if (!src.address) return refuse(kNeedSize);
    size = Size::kWord;
  }
  if (src.kind == Operand::kNumber && !check_number(src, size, &error)) return refuse(error);
  return accept(mnemonic + " " + operand_text(dst) + "," + operand_text(src));
}

MasmLine exchange(Operand a, Operand b) {
  as_memory(&a);
  as_memory(&b);
  // Two memory operands are refused, so at least one side is a register and gives the size; unlike
  // the unary forms, XCHG needs no PTR.
  if (!is_register_or_memory(a) || !is_register_or_memory(b) ||
      (a.kind == Operand::kMemory && b.kind == Operand::kMemory)) {
    return refuse("XCHG takes a register and a register or memory");
  }
  if (a.size != Size::kUnknown && b.size != Size::kUnknown && a.size != b.size) {
    return refuse("the operands differ in size");
  }
  return accept("XCHG " + operand_text(a) + "," + operand_text(b));
}

// The target of a jump, a loop or a call.
bool is_label(const Operand& op) { return op.kind == Operand::kName; }

// Applies the rules of the mnemonic's form and writes the final text. Operands arrive with bare
// names still unresolved: cases that work on data copy them and call as_memory, while the jump,
// loop and call cases read them as targets. So "INC WORD PTR _x" touches the memory at _x, but
// "JMP _x" goes to it.
MasmLine with_operands(const Mnemonic& m, const std::vector<Operand>& ops) {
  std::string name = m.name;
  auto count = [&](size_t n) { return ops.size() == n; };
  switch (m.form) {
    case Form::kPlain:
      if (!count(0)) return refuse(name + " takes no operand");
      return accept(name == "XLATB" ? "XLAT" : name);
    case Form::kMove:
    case Form::kArith:
      if (!count(2)) return refuse(name + " takes two operands");
      return two_operands(name, m.form == Form::kMove, ops[0], ops[1]);
    case Form::kExchange:
      if (!count(2)) return refuse("XCHG takes two operands");
      return exchange(ops[0], ops[1]);
    case Form::kLoad: {
      if (!count(2)) return refuse("LEA takes two operands");
      // "LEA SI,_buf" becomes "LEA SI,[_buf]". The plain `text` is used in the output, so a PTR
      // size written in the source is dropped, as LEA reads no data.
      Operand src = ops[1];
      as_memory(&src);
      if (ops[0].kind != Operand::kRegister || ops[0].size != Size::kWord ||
          src.kind != Operand::kMemory) {
        return refuse("LEA loads a word register with an address in memory");
      }
      return accept("LEA " + ops[0].text + "," + src.text);
    }
    case Form::kUnary:
    case Form::kShift: {
      if (!count(m.form == Form::kShift ? 2 : 1)) {
        return refuse(name + (m.form == Form::kShift ? " takes an operand and a count"
                                                     : " takes one operand"));
      }
      Operand op = ops[0];
      as_memory(&op);
      if (!is_register_or_memory(op)) return refuse(name + " needs a register or memory");
      // No second operand can supply the size here, and the CL of a shift is a count, not a hint.
      // "INC _n" is refused, "INC WORD PTR _n" is not.
      if (op.size == Size::kUnknown) return refuse(kNeedSize);
      std::string text = name + " " + operand_text(op);
      if (m.form == Form::kShift) {
        const Operand& by = ops[1];
        bool one = by.kind == Operand::kNumber && !by.address && by.value == 1;
        if (!one && !(by.kind == Operand::kRegister && by.text == "CL")) {
          return refuse("the 8086 shifts by 1 or by CL");
        }
        text += "," + by.text;
      }
      return accept(text);
    }
    case Form::kPush:
    case Form::kPop: {
      if (!count(1)) return refuse(name + " takes one operand");
      Operand op = ops[0];
      as_memory(&op);
      // A bare name has become memory by now, so "PUSH _n" pushes the word at _n. "PUSH OFFSET _n"
      // is a kNumber and is refused with the literals.
      if (op.kind == Operand::kNumber) return refuse("the 8086 cannot push a number");
      if (op.kind == Operand::kSegment) {
        if (m.form == Form::kPop && op.text == "CS") return refuse("POP CS is not an instruction");
        return accept(name + " " + op.text);
      }
      // Memory of unknown size is accepted, since the 8086 stack moves words only; the output then
      // states WORD.
      if (!is_register_or_memory(op) || op.size == Size::kByte) {
        return refuse(name + " takes a word register or memory");
      }
      return accept(name + " " + (op.kind == Operand::kMemory ? "WORD " + op.text : op.text));
    }
    case Form::kInterrupt:
      // The `address` test matters: an OFFSET has `value` 0 and would otherwise pass as interrupt
      // 0. RET below needs it for the same reason.
      if (!count(1) || ops[0].kind != Operand::kNumber || ops[0].address || ops[0].value < 0 ||
          ops[0].value > 255) {
        return refuse("INT takes an interrupt number 0..255");
      }
      return accept("INT " + ops[0].text);
    case Form::kReturn:
      if (count(0)) return accept("RET");
      if (!count(1) || ops[0].kind != Operand::kNumber || ops[0].address || ops[0].value < 0) {
        return refuse("RET takes nothing or the bytes to remove");
      }
      return accept("RET " + ops[0].text);
    case Form::kBranch:
    case Form::kLoop:
      if (!count(1) || !(is_label(ops[0]) || ops[0].kind == Operand::kHere)) {
        return refuse(name + " jumps to a label");
      }
      // SHORT keeps a conditional jump to its two-byte form, so a target out of reach is an error
      // in NASM rather than a longer sequence. The loop group has no other form and needs no
      // keyword. With sizes fixed like this, "$+n" is allowed as a target.
      return accept(name + (m.form == Form::kBranch ? " SHORT " : " ") + ops[0].text);
    case Form::kJump:
    case Form::kCall: {
      if (!count(1)) return refuse(name + " takes one operand");
      Operand op = ops[0];
      // Labels are handled before memory, so a bare name is the target itself. To go through a
      // pointer the source must make it memory: "CALL WORD PTR _fn" becomes "CALL WORD [_fn]".
      if (is_label(op)) {
        if (m.form == Form::kCall) {
          if (op.short_jump) return refuse("a CALL is never SHORT");
          return accept("CALL " + op.text);
        }
        // A JMP to a label is always the 3-byte near jump, as the compiler's.
        return accept(std::string("JMP ") + (op.short_jump ? "SHORT " : "NEAR ") + op.text);
      }
      if (op.kind == Operand::kHere) {
        return refuse(name + " $+n has no fixed size; " + name + " to a label instead");
      }
      if (op.kind == Operand::kRegister && op.size == Size::kWord)
        return accept(name + " " + op.text);
      if (op.kind == Operand::kMemory && op.size != Size::kByte) {
        return accept(name + " WORD " + op.text);
      }
      return refuse(name + " goes to a label, a word register or a word in memory");
    }
    case Form::kRepeat:
      // REP lines are finished in translate_masm_instruction and do not get here from it.
      break;
  }
  return refuse("not a recognised instruction");
}

// " DB ..." and " DW ...": numbers; in DB also strings; in DW also names,
// "name+n" and "$+n"; "?" for a zero; "n DUP (v)" alone.
MasmLine data(const std::string& directive, const std::string& list) {
  // Besides the text, the result carries how many bytes the line takes and whether they are all
  // zero. "DB 'Hi',0" gives "DB 72,105,0" with 3 bytes, not zero-filled.
  Size size = directive == "DB" ? Size::kByte : Size::kWord;
  const uint64_t width = size == Size::kByte ? 1 : 2;
  std::vector<std::string> items = split_list(list);
  std::string u = upper(list);
  size_t dup = u.find("DUP");
  bool quoted = !list.empty() && (list[0] == '\'' || list[0] == '"');
  if (items.size() == 1 && dup != std::string::npos && !quoted) {
    std::string count_text = trim(list.substr(0, dup));
    std::string rest = trim(list.substr(dup + 3));
    long count = 0, value = 0;
    std::string count_nasm, value_nasm = "0";
    if (!parse_number(count_text, NumberForm::kMasm, &count, &count_nasm) || count < 1 ||
        rest.size() < 2 || rest.front() != '(' || rest.back() != ')') {
      return refuse("DUP needs a count and a value in parentheses: n DUP (v)");
    }
    std::string inner = trim(rest.substr(1, rest.size() - 2));
    if (inner != "?" &&
        (!parse_number(inner, NumberForm::kMasm, &value, &value_nasm) || !fits(value, size))) {
      return refuse("DUP repeats one number or ?");
    }
    // "DW 8 DUP (?)" becomes "TIMES 8 DW 0" with 16 data bytes and zero_fill set; "?" keeps the
    // initial value 0.
    MasmLine line = accept("TIMES " + count_nasm + " " + directive + " " + value_nasm);
    line.data_bytes = static_cast<uint64_t>(count) * width;
    line.zero_fill = value == 0;
    return line;
  }
  std::string text;
  uint64_t bytes_reserved = 0;
  // Holds only while each item is a literal 0 or "?". Names, "$+n" and strings clear it.
  bool zero_fill = true;
  for (const std::string& item : items) {
    std::string value;
    long number = 0;
    uint64_t item_bytes = 0;  // a string's length, or one byte or word
    bool item_zero = false;
    if (item == "?") {
      value = "0";
      item_zero = true;
    } else if (parse_number(item, NumberForm::kMasm, &number, &value)) {
      if (!fits(number, size)) return refuse("number out of range");
      item_zero = number == 0;
    } else if (size == Size::kWord && is_any_name(item)) {
      value = nasm_name(item);
    } else if (size_t sign = item.find_first_of("+-");
               size == Size::kWord && sign != std::string::npos && sign > 0 &&
               is_any_name(item.substr(0, sign)) &&
               parse_number(item.substr(sign + 1), NumberForm::kMasm, &number, &value)) {
      // "name+n": an address inside a named object.
      value = nasm_name(item.substr(0, sign)) + item[sign] + value;
    } else if (size == Size::kWord && item.size() > 2 && item[0] == '$' &&
               (item[1] == '+' || item[1] == '-') &&
               parse_number(item.substr(2), NumberForm::kMasm, &number, &value)) {
      value = item.substr(0, 2) + value;
    } else if (size == Size::kByte && item.size() >= 3 && (item[0] == '\'' || item[0] == '"') &&
               item.back() == item[0]) {
      // A string: quotes doubled inside stand for one. Its bytes are written
      // as numbers, so no character of it can mean anything to NASM.
      std::string bytes;
      // The bounds leave out the enclosing quotes. For 'it''s' the loop writes 105,116,39,115 and
      // counts 4 bytes, the doubled quote being one.
      for (size_t i = 1; i + 1 < item.size(); ++i) {
        if (item[i] == item[0]) {
          // A quote inside must have a twin that is not the closing quote itself, so 'a'' is
          // refused.
          if (item[i + 1] != item[0] || i + 2 >= item.size()) return refuse("bad string");
          ++i;
        }
        if (!bytes.empty()) bytes += ",";
        bytes += std::to_string(static_cast<unsigned char>(item[i]));
        ++item_bytes;
      }
      value = bytes;
    } else {
      return refuse("bad data value");
    }
    zero_fill = zero_fill && item_zero;
    if (!text.empty()) text += ",";
    text += value;
    // `item_bytes` is nonzero only for strings; other items take one unit of the directive, 1 byte
    // for DB and 2 for DW.
    bytes_reserved += item_bytes != 0 ? item_bytes : width;
  }
  MasmLine line = accept(directive + " " + text);
  line.data_bytes = bytes_reserved;
  line.zero_fill = zero_fill;
  return line;
}

}  // namespace

// Replaces the markers for @@:, @B and @F with numbered names. `defined` and `wanted` are running
// counters, so one pair must serve all lines of a program, in order. After one "@@:" the label is
// "$@@1", an @B means "$@@1" and an @F means "$@@2". `nasm` is rewritten only on success.
bool number_anonymous_labels(std::string* nasm, int* defined, int* wanted, std::string* why) {
  std::string out;
  for (size_t i = 0; i < nasm->size(); ++i) {
    // A marker is the byte 1 and a character for its kind. Everything else is copied, including a
    // byte 1 at the very end with no kind after it.
    if ((*nasm)[i] != '\x01' || i + 1 == nasm->size()) {
      out += (*nasm)[i];
      continue;
    }
    char kind = (*nasm)[++i];
    int n = *defined;
    if (kind == kAnonymousLabel[1]) {
      // The text is read left to right, so a label at the start of a line is counted before a jump
      // on that line: there @B means this label and @F the next.
      n = ++*defined;
    } else if (kind == kAnonymousForward[1]) {
      n = *defined + 1;
      // Keeps the highest label number a forward jump relies on. If it is still above `defined`
      // after the last line, some @F has no "@@:" after it.
      if (n > *wanted) *wanted = n;
    } else if (n == 0) {
      *why = "@B with no @@: before it";
      return false;
    }
    out += "$@@" + std::to_string(n);
  }
  *nasm = out;
  return true;
}

// Expects the mnemonic at the very start: leading blanks would give an empty one, which is
// refused. Case does not matter, so "mov ax,[bx+2]" becomes "MOV AX,[BX+2]". DB and DW branch off
// first because their lists have a syntax of their own.
MasmLine translate_masm_instruction(const std::string& text) {
  size_t space = 0;
  while (space < text.size() && !is_blank(text[space])) ++space;
  std::string mnemonic = upper(text.substr(0, space));
  std::string operands = trim(text.substr(space));
  if (mnemonic == "DB" || mnemonic == "DW") return data(mnemonic, operands);
  // The table would refuse such a line anyway; this, like the INCBIN test below, gives a more
  // exact reason.
  if (!mnemonic.empty() && mnemonic[0] == '%') {
    return refuse("NASM preprocessor directives are not accepted");
  }
  const Mnemonic* m = find_mnemonic(mnemonic);
  if (!m) {
    if (mnemonic == "INCBIN") return refuse("incbin would read a host file");
    return refuse("not a recognised instruction");
  }
  // Must come before operand parsing, where "MOVSB" would be read as a label. The whole rest of
  // the line has to be one string instruction.
  if (m->form == Form::kRepeat) {
    std::string what = upper(operands);
    for (const char* s : kStringInstructions) {
      if (what == s) return accept(mnemonic + " " + what);
    }
    return refuse(mnemonic + " goes before a string instruction");
  }
  std::vector<Operand> ops;
  // split_list gives one empty item for empty text, which parse_operand refuses as missing. The
  // test keeps the list empty for instructions such as RET and CBW.
  if (!operands.empty()) {
    for (const std::string& item : split_list(operands)) {
      Operand op;
      std::string error;
      if (!parse_operand(item, &op, &error)) return refuse(error + ": " + item);
      ops.push_back(op);
    }
  }
  return with_operands(*m, ops);
}

// Handles "name:", "name: instruction" and "name DB ..." or "name DW ...", with blanks allowed
// before the colon. "count DB 0" becomes "$count: DB 0" and reports "count" as defined. An
// anonymous label reports no name, as it has none others could refer to.
MasmLine translate_masm_labelled(const std::string& text) {
  size_t end = 0;
  while (end < text.size() && text[end] != ':' && !is_blank(text[end])) ++end;
  std::string name = text.substr(0, end);
  bool anonymous = name == "@@";
  if (!is_any_name(name) && !anonymous) return refuse("not a recognised line");
  std::string rest = trim(text.substr(end));
  if (!rest.empty() && rest[0] == ':') {
    std::string label = anonymous ? kAnonymousLabel : nasm_name(name);
    std::string defines = anonymous ? "" : name;
    std::string after = trim(rest.substr(1));
    if (after.empty()) return accept(label + ":", defines);
    MasmLine line = translate_masm_instruction(after);
    if (!line.ok) return line;
    // The label is put in front of the finished line, which keeps the byte count and zero_fill
    // that a DB or DW after the colon has set.
    line.nasm = label + ": " + line.nasm;
    line.defines = defines;
    return line;
  }
  if (anonymous) return refuse("@@ is a label: @@:");
  std::string directive = upper(rest.substr(0, 2));
  // The blank after the two letters is required, so a longer word that begins with DB or DW is not
  // taken for the directive.
  if ((directive == "DB" || directive == "DW") && rest.size() > 2 && is_blank(rest[2])) {
    MasmLine line = data(directive, trim(rest.substr(3)));
    if (!line.ok) return line;
    line.nasm = nasm_name(name) + ": " + line.nasm;
    line.defines = name;
    return line;
  }
  return refuse("not a recognised line");
}

}  // namespace runner
