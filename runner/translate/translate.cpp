#include "runner/translate/translate.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <string_view>

#include "runner/translate/library.h"
#include "runner/translate/line_text.h"
#include "runner/translate/masm.h"
#include "runner/translate/operands.h"

namespace runner {
namespace {

// One recognised instruction form. In `shape`, %m stands for a symbol name
// (a "_" name), %n for a decimal number; `nasm` is the NASM text, where %1
// and %2 are the operand values in order (nullptr: the same text as the
// shape). A bare name in a MOV is a memory operand, as the assembler the
// compiler writes for reads it, so it gets brackets in NASM.
struct Form {
  const char* shape;
  const char* nasm;
  bool byte_value;  // the number must fit in one byte
  // A number that fits in a signed byte is written as one (the sign-extended
  // immediate forms), a larger one as a word. Both flags are about the last
  // number of the form, the immediate.
  bool short_immediate = false;
};

// Jumps: " JMP L" must stay the 3-byte near jump and every conditional jump
// the 2-byte short one, because the templates jump over them with "$+5" and
// "$+3". The size keywords make that independent of NASM's optimiser.
const Form kForms[] = {
    // Loading, storing and addressing.
    {"MOV AL,%m", "MOV AL,[%1]", false},
    {"CBW", nullptr, false},
    {"MOV BX,AX", nullptr, false},
    {"MOV BX,%m", "MOV BX,[%1]", false},
    {"MOV BX,%n", nullptr, false},
    {"ADD BX,SP", nullptr, false},
    {"MOV %m,BL", "MOV [%1],BL", false},
    {"MOV %m,BX", "MOV [%1],BX", false},
    {"MOV SI,DX", nullptr, false},
    {"MOV [SI],BL", nullptr, false},
    {"MOV [SI],BX", nullptr, false},
    {"MOV AL,[BX]", nullptr, false},
    {"MOV BX,[BX]", nullptr, false},
    {"MOV DX,BX", nullptr, false},
    {"XCHG BX,DX", nullptr, false},
    {"XCHG DX,BX", nullptr, false},
    {"MOV DX,%n", nullptr, false},
    {"MOV BX,OFFSET %m", "MOV BX,%1", false},
    {"MOV BX,OFFSET %m+%n", "MOV BX,%1+%2", false},
    {"PUSH BX", nullptr, false},
    {"POP DX", nullptr, false},
    {"MOV SI,SP", nullptr, false},
    {"XCHG [SI],BX", nullptr, false},
    {"ADD BX,BX", nullptr, false},
    {"ADD SP,%n", nullptr, false},
    {"SUB SP,%n", nullptr, false},
    // Calls and jumps.
    {"MOV AL,%n", nullptr, true},
    {"XOR AL,AL", nullptr, false},
    {"CALL %m", nullptr, false},
    {"CALL BX", nullptr, false},
    {"RET", nullptr, false},
    {"JMP %m", "JMP NEAR %1", false},
    {"OR BX,BX", nullptr, false},
    {"JZ $+%n", "JZ SHORT $+%1", false},
    {"JNZ $+%n", "JNZ SHORT $+%1", false},
    {"JE $+%n", "JE SHORT $+%1", false},
    {"JS $+%n", "JS SHORT $+%1", false},
    {"JG $+%n", "JG SHORT $+%1", false},
    {"JGE $+%n", "JGE SHORT $+%1", false},
    {"JL $+%n", "JL SHORT $+%1", false},
    {"JLE $+%n", "JLE SHORT $+%1", false},
    {"JA $+%n", "JA SHORT $+%1", false},
    {"JAE $+%n", "JAE SHORT $+%1", false},
    {"JB $+%n", "JB SHORT $+%1", false},
    {"JBE $+%n", "JBE SHORT $+%1", false},
    {"JNS $+%n", "JNS SHORT $+%1", false},
    // Arithmetic, logic, shifts and comparisons.
    {"ADD BX,DX", nullptr, false},
    {"SUB DX,BX", nullptr, false},
    {"MOV BX,DX", nullptr, false},
    {"MOV AX,DX", nullptr, false},
    {"IMUL BX", nullptr, false},
    {"CWD", nullptr, false},
    {"IDIV BX", nullptr, false},
    {"OR BX,DX", nullptr, false},
    {"XOR BX,DX", nullptr, false},
    {"AND BX,DX", nullptr, false},
    {"MOV CL,BL", nullptr, false},
    {"SAR DX,CL", nullptr, false},
    {"SAL DX,CL", nullptr, false},
    {"XOR CX,CX", nullptr, false},
    {"NEG BX", nullptr, false},
    {"NOT BX", nullptr, false},
    {"MOV BX,CX", nullptr, false},
    {"INC BX", nullptr, false},
    {"DEC BX", nullptr, false},
    {"ADD BX,%n", nullptr, false},
    {"SUB BX,%n", nullptr, false},
    {"CMP DX,BX", nullptr, false},
    // The forms -O's peephole stage writes: locals at SI (SI holds SP),
    // globals and constants as operands, increments in memory.
    {"MOV BX,[SI+%n]", nullptr, false},
    {"MOV AL,[SI+%n]", nullptr, false},
    {"MOV [SI+%n],BX", nullptr, false},
    {"MOV [SI+%n],BL", nullptr, false},
    {"INC WORD PTR [SI+%n]", "INC WORD [SI+%1]", false},
    {"DEC WORD PTR [SI+%n]", "DEC WORD [SI+%1]", false},
    {"INC WORD PTR %m", "INC WORD [%1]", false},
    {"DEC WORD PTR %m", "DEC WORD [%1]", false},
    {"CMP BX,%n", nullptr, false, true},
    {"CMP BX,%m", "CMP BX,[%1]", false},
    {"CMP BX,[SI+%n]", nullptr, false},
    {"ADD BX,%m", "ADD BX,[%1]", false},
    {"ADD BX,[SI+%n]", nullptr, false},
    {"SUB BX,%m", "SUB BX,[%1]", false},
    {"SUB BX,[SI+%n]", nullptr, false},
    {"AND BX,%n", nullptr, false, true},
    {"OR BX,%n", nullptr, false, true},
    {"XOR BX,%n", nullptr, false, true},
    // The frame pointer of -O: locals and arguments at [BP+n].
    {"PUSH BP", nullptr, false},
    {"MOV BP,SP", nullptr, false},
    {"POP BP", nullptr, false},
    {"LEA BX,[BP+%n]", nullptr, false},
    {"MOV BX,[BP+%n]", nullptr, false},
    {"MOV AL,[BP+%n]", nullptr, false},
    {"MOV [BP+%n],BX", nullptr, false},
    {"MOV [BP+%n],BL", nullptr, false},
    {"XCHG [BP+%n],BX", nullptr, false},
    {"INC WORD PTR [BP+%n]", "INC WORD [BP+%1]", false},
    {"DEC WORD PTR [BP+%n]", "DEC WORD [BP+%1]", false},
    {"CMP BX,[BP+%n]", nullptr, false},
    {"ADD BX,[BP+%n]", nullptr, false},
    {"SUB BX,[BP+%n]", nullptr, false},
    // -O's rules on memory operands.
    {"PUSH WORD PTR [BP+%n]", "PUSH WORD [BP+%1]", false},
    {"PUSH WORD PTR %m", "PUSH WORD [%1]", false},
    {"MOV WORD PTR [BP+%n],%n", "MOV WORD [BP+%1],%2", false},
    {"MOV WORD PTR %m,%n", "MOV WORD [%1],%2", false},
    {"MOV WORD PTR [BX],%n", "MOV WORD [BX],%1", false},
    {"ADD WORD PTR [BP+%n],%n", "ADD WORD [BP+%1],%2", false, true},
    {"SUB WORD PTR [BP+%n],%n", "SUB WORD [BP+%1],%2", false, true},
    {"ADD WORD PTR %m,%n", "ADD WORD [%1],%2", false, true},
    {"SUB WORD PTR %m,%n", "SUB WORD [%1],%2", false, true},
    {"CMP WORD PTR [BP+%n],%n", "CMP WORD [BP+%1],%2", false, true},
    {"CMP WORD PTR %m,%n", "CMP WORD [%1],%2", false, true},
    {"CMP BYTE PTR [BX],%n", "CMP BYTE [BX],%1", true},
    {"CMP BYTE PTR [BP+%n],%n", "CMP BYTE [BP+%1],%2", true},
    {"MOV AX,BX", nullptr, false},
    {"MOV DX,[BP+%n]", nullptr, false},
    {"MOV DX,%m", "MOV DX,[%1]", false},
    {"MOV SI,BX", nullptr, false},
    {"ADD BX,OFFSET %m", "ADD BX,%1", false},
    {"MOV AL,[BX+%m]", "MOV AL,[BX+%1]", false},
    // A conditional jump to a label -O has found in its reach.
    {"JZ %m", "JZ SHORT %1", false},
    {"JNZ %m", "JNZ SHORT %1", false},
    {"JS %m", "JS SHORT %1", false},
    {"JNS %m", "JNS SHORT %1", false},
    {"JG %m", "JG SHORT %1", false},
    {"JGE %m", "JGE SHORT %1", false},
    {"JL %m", "JL SHORT %1", false},
    {"JLE %m", "JLE SHORT %1", false},
    {"JA %m", "JA SHORT %1", false},
    {"JAE %m", "JAE SHORT %1", false},
    {"JB %m", "JB SHORT %1", false},
    {"JBE %m", "JBE SHORT %1", false},
};

// Reduces an operand to its shape (a register, "[SI]", "%m", "%n",
// "OFFSET %m+%n", "$+%n") and collects its values. Numbers are checked later
// against the form they appear in.
bool classify_operand(const std::string& text, std::string* shape,
                      std::vector<std::string>* values) {
  std::string u = upper(text);
  if (const Register* r = find_register(u); r && !r->segment) {
    *shape = r->name;
    return true;
  }
  if (u == "[SI]" || u == "[BX]") {
    *shape = u;
    return true;
  }
  // [SI+n], and a word or byte in memory named with WORD PTR or BYTE PTR.
  std::string size_word;
  for (std::string_view size : {"WORD PTR ", "BYTE PTR "}) {
    if (u.compare(0, size.size(), size) != 0) continue;
    size_word = std::string(size);
    u = trim(u.substr(size.size()));
    const std::string rest = trim(text.substr(size.size()));
    if (is_name(rest)) {
      values->push_back(rest);
      *shape = size_word + "%m";
      return true;
    }
    if (u == "[BX]") {
      *shape = size_word + u;
      return true;
    }
  }
  // An element of a named array: [BX+name].
  if (size_word.empty() && u.size() > 5 && u.compare(0, 4, "[BX+") == 0 && u.back() == ']') {
    const std::string name = trim(text.substr(4, text.size() - 5));
    if (is_name(name)) {
      values->push_back(name);
      *shape = "[BX+%m]";
      return true;
    }
  }
  if (u.size() > 5 && u.compare(0, 4, "[SI+") == 0 && u.back() == ']') {
    values->push_back(u.substr(4, u.size() - 5));
    *shape = size_word + "[SI+%n]";
    return true;
  }
  // [BP+n] and [BP-n], the frame pointer's locals and arguments: one shape,
  // the number with its sign ("[BP+-4]" in NASM).
  if (u.size() > 5 && u.compare(0, 3, "[BP") == 0 && (u[3] == '+' || u[3] == '-') &&
      u.back() == ']') {
    values->push_back((u[3] == '-' ? "-" : "") + u.substr(4, u.size() - 5));
    *shape = size_word + "[BP+%n]";
    return true;
  }
  if (!size_word.empty()) return false;
  if (u.compare(0, 6, "OFFSET") == 0 && u.size() > 6 && is_blank(u[6])) {
    std::string target = trim(text.substr(7));
    size_t plus = target.find('+');
    std::string name = trim(target.substr(0, plus));
    if (!is_name(name)) return false;
    values->push_back(name);
    if (plus == std::string::npos) {
      *shape = "OFFSET %m";
      return true;
    }
    values->push_back(trim(target.substr(plus + 1)));
    *shape = "OFFSET %m+%n";
    return true;
  }
  if (u.size() > 2 && u[0] == '$' && u[1] == '+') {
    values->push_back(u.substr(2));
    *shape = "$+%n";
    return true;
  }
  if (is_name(text)) {
    values->push_back(text);
    *shape = "%m";
    return true;
  }
  if (!text.empty() && (text[0] == '-' || std::isdigit(static_cast<unsigned char>(text[0])))) {
    values->push_back(text);
    *shape = "%n";
    return true;
  }
  return false;
}

// Fills a form's NASM text with the operand values, checking the numbers.
bool fill_form(const Form& form, const std::vector<std::string>& values, std::string* out) {
  const char* pattern = form.nasm ? form.nasm : form.shape;
  // Which values are numbers follows from the order of %m/%n in the shape.
  std::vector<bool> numeric;
  for (const char* p = form.shape; *p; ++p) {
    if (p[0] == '%' && p[1] != '\0') numeric.push_back(p[1] == 'n');
  }
  std::vector<std::string> filled = values;
  for (size_t i = 0; i < filled.size(); ++i) {
    if (!numeric[i]) {
      filled[i] = nasm_name(values[i]);
    } else if (long value = 0;
               !parse_number(values[i], NumberForm::kDecimal, &value, &filled[i]) ||
               !fits(value,
                     form.byte_value && i + 1 == filled.size() ? Size::kByte : Size::kWord)) {
      return false;
    } else if (form.short_immediate && i + 1 == filled.size()) {
      filled[i] = (value >= -128 && value <= 127 ? "BYTE " : "WORD ") + filled[i];
    }
  }
  std::string text;
  size_t next = 0;  // a shape used as its own NASM text takes the values in order
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
      text += filled[p[1] - '1'];
      ++p;
    } else if (p[0] == '%' && (p[1] == 'm' || p[1] == 'n')) {
      text += filled[next++];
      ++p;
    } else {
      text += *p;
    }
  }
  *out = text;
  return true;
}

LineTranslation error_line(const std::string& why) {
  LineTranslation t;
  t.kind = LineKind::kError;
  t.error = why;
  return t;
}

LineTranslation code_line(const std::string& nasm, const std::string& defines = "") {
  LineTranslation t;
  t.kind = LineKind::kCode;
  t.nasm = nasm;
  t.name = defines;
  return t;
}

LineTranslation translate_directive(const std::string& mnemonic, const std::string& operands) {
  LineTranslation t;
  std::string u = upper(operands);
  if (mnemonic == "INCLUDE") {
    if (u == kPrologFile)
      t.kind = LineKind::kProlog;
    else if (u == kEpilogFile)
      t.kind = LineKind::kEpilog;
    else
      return error_line("no such include file");
    return t;
  }
  if (mnemonic == "END") {
    if (!operands.empty()) return error_line("END takes no operand here");
    t.kind = LineKind::kEnd;
    return t;
  }
  if (mnemonic == "PUBLIC") {
    if (!is_name(operands)) return error_line("PUBLIC needs one name");
    t.kind = LineKind::kPublic;
    t.name = operands;
    t.nasm = "; PUBLIC " + operands;
    return t;
  }
  // EXTRN
  size_t colon = operands.find(':');
  std::string name = colon == std::string::npos ? "" : operands.substr(0, colon);
  std::string type = colon == std::string::npos ? "" : upper(operands.substr(colon + 1));
  if (!is_name(name) || (type != "NEAR" && type != "WORD" && type != "BYTE")) {
    return error_line("EXTRN needs _name:NEAR, _name:WORD or _name:BYTE");
  }
  t.kind = LineKind::kExtern;
  t.name = name;
  t.nasm = "; EXTRN " + name + ":" + type;
  return t;
}

// The compiler's own instruction forms and the module's framing directives,
// on a line that does not start in column 1.
LineTranslation compiler_line(const std::string& body) {
  std::string text = trim(body);
  size_t space = 0;
  while (space < text.size() && !is_blank(text[space])) ++space;
  std::string mnemonic = upper(text.substr(0, space));
  std::string operands = trim(text.substr(space));
  if (mnemonic == "INCLUDE" || mnemonic == "END" || mnemonic == "PUBLIC" || mnemonic == "EXTRN") {
    return translate_directive(mnemonic, operands);
  }
  std::string shape = mnemonic;
  std::vector<std::string> values;
  bool ok = true;
  if (!operands.empty()) {
    shape += " ";
    size_t start = 0;
    while (ok) {
      size_t comma = operands.find(',', start);
      std::string part;
      ok = classify_operand(
          trim(operands.substr(start, comma == std::string::npos ? comma : comma - start)), &part,
          &values);
      if (start != 0) shape += ",";
      shape += part;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  for (const Form& form : kForms) {
    if (ok && shape == form.shape) {
      std::string nasm;
      LineTranslation t = fill_form(form, values, &nasm) ? code_line("    " + nasm)
                                                         : error_line("number out of range");
      t.form = form.shape;
      return t;
    }
  }
  return error_line("not a recognised instruction form");
}

bool is_framing(const std::string& body) {
  std::string text = upper(trim(body));
  for (const char* word : {"INCLUDE", "END", "PUBLIC", "EXTRN"}) {
    size_t n = std::char_traits<char>::length(word);
    if (text.compare(0, n, word) == 0 && (text.size() == n || is_blank(text[n]))) return true;
  }
  return false;
}

// NASM ends a line at a CR, NUL or Ctrl-Z, even inside a comment, and would
// read what follows as a line of its own: no control character but the tab
// may pass.
int control_character(const std::string& line) {
  for (char c : line) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) return u;
  }
  return -1;
}

// Where the comment starts: the first ";" outside a quoted string.
size_t comment_start(const std::string& line) {
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (quote) {
      if (line[i] == quote) quote = 0;
    } else if (line[i] == '\'' || line[i] == '"') {
      quote = line[i];
    } else if (line[i] == ';') {
      return i;
    }
  }
  return std::string::npos;
}

}  // namespace

std::string quoted_line(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < kMaxQuoted; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      out += '^';
      out += static_cast<char>(c ^ 0x40);
    } else {
      out += text[i];
    }
  }
  if (text.size() > kMaxQuoted) out += "...";
  return out;
}

std::vector<std::string> instruction_forms() {
  std::vector<std::string> shapes;
  for (const Form& form : kForms) shapes.push_back(form.shape);
  return shapes;
}

LineTranslation translate_line(const std::string& line) {
  int control = control_character(line);
  if (control >= 0) {
    char why[48];
    std::snprintf(why, sizeof why, "control character %02Xh in the line", control);
    return error_line(why);
  }
  std::string body = line;
  std::string comment;
  size_t semicolon = comment_start(line);
  if (semicolon != std::string::npos) {
    body = line.substr(0, semicolon);
    comment = line.substr(semicolon);
    // A trailing backslash would join the next line onto a NASM comment.
    if (!comment.empty() && comment.back() == '\\') comment += ' ';
  }
  if (trim(body).empty()) {
    LineTranslation t;
    t.kind = comment.empty() ? LineKind::kBlank : LineKind::kComment;
    t.nasm = comment;
    return t;
  }
  // The compiler's instruction forms first, so its lines translate exactly
  // as always; then what a hand-written #asm block may hold. Labels and data
  // lines, the compiler's too, are all read as MASM reads them.
  bool labelled = !is_blank(body[0]);
  LineTranslation t = labelled ? error_line("") : compiler_line(body);
  if (t.kind == LineKind::kError && !is_framing(body)) {
    MasmLine m =
        labelled ? translate_masm_labelled(trim(body)) : translate_masm_instruction(trim(body));
    t = m.ok ? code_line(labelled ? m.nasm : "    " + m.nasm, m.defines) : error_line(m.error);
    t.data_bytes = m.data_bytes;
    t.zero_fill = m.zero_fill;
  }
  if (t.kind == LineKind::kCode && !comment.empty() && comment != ";") {
    t.nasm += "  " + comment;
  }
  return t;
}

namespace {

bool is_data(const LineTranslation& t) { return t.kind == LineKind::kCode && t.data_bytes > 0; }

bool is_remark(const LineTranslation& t) {
  return t.kind == LineKind::kBlank || t.kind == LineKind::kComment;
}

}  // namespace

void reserve_zero_fill(std::vector<LineTranslation>* lines) {
  std::vector<LineTranslation>& all = *lines;
  for (size_t i = 0; i < all.size(); ++i) {
    LineTranslation& head = all[i];
    if (!is_data(head) || head.name.empty() || !head.zero_fill) continue;
    // The item runs on over unnamed data lines (remarks between them too)
    // and ends after the last of them.
    size_t end = i + 1;
    uint64_t bytes = head.data_bytes;
    bool zero = true;
    for (size_t j = i + 1; j < all.size(); ++j) {
      if (is_remark(all[j])) continue;
      if (!is_data(all[j]) || !all[j].name.empty()) break;
      zero = zero && all[j].zero_fill;
      bytes += all[j].data_bytes;
      end = j + 1;
    }
    if (!zero) {
      i = end - 1;
      continue;
    }
    // The NASM label is what stands before the line's first colon.
    head.nasm = head.nasm.substr(0, head.nasm.find(':')) + ": resb " + std::to_string(bytes);
    head.reserved = true;
    for (size_t j = i + 1; j < end; ++j) {
      all[j] = LineTranslation{};
      all[j].kind = LineKind::kBlank;
    }
    i = end - 1;
  }
}

std::string section_before(const LineTranslation& line, bool* in_bss) {
  // Remarks and the PUBLIC/EXTRN comments belong to neither section.
  if (is_remark(line) || line.kind == LineKind::kPublic || line.kind == LineKind::kExtern) {
    return "";
  }
  if (line.reserved == *in_bss) return "";
  *in_bss = line.reserved;
  return line.reserved ? "section .bss\n" : "section .text\n";
}

namespace {

bool readable(const std::string& path) {
  std::ifstream in(path);
  return in.good();
}

std::string include_line(const std::string& dir, const std::string& file) {
  return "%include \"" + dir + "/" + file + "\"";
}

// What the library adds to a program: its files, the start-up first, and
// the aliases that give the program's names to the library's routines.
struct Linking {
  bool has_startup = false;
  std::vector<std::string> files;
  std::vector<std::string> aliases;
  std::string undefined;  // an EXTRN name nothing defines, when that stopped the link
};

// Links, transitively, the library files that define what the module names
// in its EXTRN lines and does not define itself. A failure sets `why`, and
// `why_line` when one module line is to blame.
bool link_library(const std::vector<std::pair<int, std::string>>& externs,
                  const std::set<std::string>& defined, const std::string& runtime_dir,
                  Linking* link, std::string* why, int* why_line) {
  Library library;
  if (!library.load(runtime_dir, why)) return false;
  std::vector<std::string> wanted;
  std::set<std::string> aliased;
  for (const auto& [number, name] : externs) {
    if (defined.count(name)) continue;
    std::string symbol = library.serving(name);
    if (symbol.empty()) {
      std::vector<std::string> longer = library.lengthened(name);
      if (longer.size() > 1) {
        // The dialect wrote only the start of the name: say which routines
        // it may mean.
        *why = "EXTRN of " + std::to_string(kDialectNameChars) +
               " characters that more than one run-time library routine begins with (";
        for (size_t i = 0; i < longer.size(); ++i) *why += (i ? ", " : "") + longer[i].substr(2);
        *why += ")";
        *why_line = number;
        return false;
      }
      *why = "EXTRN of a routine that neither the module nor the run-time library defines";
      *why_line = number;
      link->undefined = name;
      return false;
    }
    if (symbol != name && aliased.insert(name).second) {
      link->aliases.push_back(name + " equ " + symbol);
    }
    wanted.push_back(symbol);
  }
  std::set<std::string> seen_files;
  std::vector<const LibraryFile*> linked;
  for (size_t i = 0; i < wanted.size(); ++i) {
    const LibraryFile* file = library.defining(wanted[i]);
    if (!seen_files.insert(file->file).second) continue;
    if (wanted[i] == kStartupSymbol) {
      link->has_startup = true;
      linked.insert(linked.begin(), file);
    } else {
      linked.push_back(file);
    }
    for (const std::string& need : file->needs) {
      // The program's main, for the start-up; the program's end.
      if (defined.count(need) || library.in_epilog(need)) continue;
      if (!library.defining(need)) {
        *why = "run-time file " + file->file + " uses " + need + ", which nothing defines";
        return false;
      }
      wanted.push_back(need);
    }
  }
  for (const LibraryFile* file : linked) link->files.push_back(file->file);
  return true;
}

}  // namespace

Translation translate_module(const std::string& module, const std::string& runtime_dir) {
  Translation result;
  struct Line {
    int number;
    std::string text;
    LineTranslation t;
  };
  std::vector<Line> lines;
  std::set<std::string> defined;
  auto fail = [&](int number, const std::string& why, const std::string& text) {
    result.ok = false;
    result.error = "line " + std::to_string(number) + ": " + why;
    if (!text.empty()) {
      result.error += ": " + quoted_line(text);
      result.line = number;
      result.line_text = text;
      result.line_error = why;
    }
    return result;
  };

  // First pass: recognise every line, and learn what the module defines.
  int prolog_line = 0, epilog_line = 0, end_line = 0, number = 0;
  // MASM's anonymous labels: how many so far, the highest an @F asks for and
  // the first line that asks for it.
  int anonymous = 0, wanted_anonymous = 0;
  std::pair<int, std::string> forward_line;
  uint64_t data_bytes = 0;
  Lines module_lines(module);
  for (std::string_view view; module_lines.next(view);) {
    std::string text(view);
    ++number;
    // A CR before the line feed is part of the line end (a module saved on
    // DOS); any other CR is refused with the line.
    if (module_lines.ended() && !text.empty() && text.back() == '\r') text.pop_back();
    LineTranslation t = translate_line(text);
    if (t.kind == LineKind::kError) return fail(number, "cannot translate (" + t.error + ")", text);
    bool is_text = t.kind != LineKind::kBlank && t.kind != LineKind::kComment;
    if (end_line && is_text) return fail(number, "text after END", text);
    if (!prolog_line && is_text && t.kind != LineKind::kProlog) {
      return fail(number, "text before INCLUDE PROLOG.H", text);
    }
    if (epilog_line && is_text && t.kind != LineKind::kEnd) {
      return fail(number, "text after INCLUDE EPILOG.H", text);
    }
    if (t.kind == LineKind::kProlog) {
      if (prolog_line) return fail(number, "second INCLUDE PROLOG.H", text);
      prolog_line = number;
    }
    if (t.kind == LineKind::kEpilog) epilog_line = number;
    if (t.kind == LineKind::kEnd) end_line = number;
    if (t.kind == LineKind::kCode && !t.name.empty()) {
      if (!defined.insert(t.name).second) return fail(number, "name defined twice", text);
    }
    // Stops at the first line past the limit, so the sum never overflows.
    if (t.data_bytes > kMaxModuleData - data_bytes) {
      return fail(number,
                  "the data reserved passes the 64 KiB segment (more than " +
                      std::to_string(kMaxModuleData) + " bytes)",
                  text);
    }
    data_bytes += t.data_bytes;
    if (t.kind == LineKind::kCode) {
      int before = wanted_anonymous;
      std::string why;
      if (!number_anonymous_labels(&t.nasm, &anonymous, &wanted_anonymous, &why)) {
        return fail(number, why, text);
      }
      if (wanted_anonymous > before) forward_line = {number, text};
    }
    lines.push_back({number, text, t});
  }
  if (wanted_anonymous > anonymous) {
    return fail(forward_line.first, "@F with no @@: after it", forward_line.second);
  }
  if (!prolog_line || !epilog_line || !end_line) {
    return fail(number, "module is incomplete (it must run from INCLUDE PROLOG.H to END)", "");
  }

  Linking link;
  std::string why;
  int why_line = 0;
  if (!readable(runtime_dir + "/" + kPrologFile)) {
    result.error = "run-time file missing: " + runtime_dir + "/" + kPrologFile;
    result.missing_file = true;
    return result;
  }
  std::vector<std::pair<int, std::string>> externs;
  for (const Line& line : lines) {
    if (line.t.kind == LineKind::kExtern) externs.push_back({line.number, line.t.name});
  }
  if (!link_library(externs, defined, runtime_dir, &link, &why, &why_line)) {
    result.undefined = link.undefined;
    if (why_line) {
      return fail(why_line, why, lines[static_cast<size_t>(why_line - 1)].text);
    }
    result.error = why;
    return result;
  }
  if (!link.has_startup) {
    return fail(end_line, "the module defines no main (no EXTRN _Uend:NEAR), so it cannot run", "");
  }
  std::vector<std::string> files = {kPrologFile};
  files.insert(files.end(), link.files.begin(), link.files.end());
  files.push_back(kEpilogFile);
  for (const std::string& file : files) {
    if (!readable(runtime_dir + "/" + file)) {
      result.error = "run-time file missing: " + runtime_dir + "/" + file;
      result.missing_file = true;
      return result;
    }
  }

  std::vector<LineTranslation> placed;
  for (const Line& line : lines) placed.push_back(line.t);
  reserve_zero_fill(&placed);
  std::string out = "; NASM source made by vek2nasm; assemble with: nasm -f bin -O0\n";
  bool in_bss = false;
  for (const LineTranslation& line : placed) {
    out += section_before(line, &in_bss);
    switch (line.kind) {
      case LineKind::kProlog:
        out += include_line(runtime_dir, kPrologFile) + "\n";
        out += include_line(runtime_dir, files[1]) + "\n";
        break;
      case LineKind::kEpilog:
        for (size_t i = 2; i + 1 < files.size(); ++i) {
          out += include_line(runtime_dir, files[i]) + "\n";
        }
        for (const std::string& alias : link.aliases) out += alias + "\n";
        out += include_line(runtime_dir, kEpilogFile) + "\n";
        break;
      case LineKind::kEnd:
        out += "; END\n";
        break;
      default:
        out += line.nasm + "\n";
    }
  }
  result.ok = true;
  result.text = out;
  result.linked = files;
  return result;
}

}  // namespace runner
