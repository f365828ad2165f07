/*
 * Turns a module of 8086 assembly text into one NASM source, accepting just the lines it
 * recognises. translate_line handles one line by itself: an instruction is reduced to a shape,
 * looked up in kForms, and written out with its operand values. translate_module first translates
 * the whole module, checking the order from PROLOG.H to END and collecting the defined names. It
 * then picks run-time files for the EXTRN names left over, and last writes the text with %include
 * lines in place of the two INCLUDEs. The first line that fails ends the work with its number and
 * text.
 */
#include "runner/translate.h"

#include <cctype>
#include <fstream>
#include <set>

#include "runner/library.h"

namespace runner {
namespace {

// One recognised instruction form. In `shape`, %m stands for a symbol name
// (a "_" name), %n for a decimal number; `nasm` is the NASM text, where %1
// and %2 are the operand values in order (nullptr: the same text as the
// shape). A bare name in a MOV is a memory operand, as the assembler the
// compiler writes for reads it, so it gets brackets in NASM.
struct Form {
  // Compared as exact text with the shape translate_line builds, so an entry needs upper case, one
  // space after the mnemonic and no blanks around commas.
  const char* shape;
  const char* nasm;
  bool byte_value;  // the number must fit in one byte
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
};

// A register missing here, such as a segment register, fits no other operand kind either, so a
// line that uses it is refused.
const char* const kRegisters[] = {"AX", "BX", "CX", "DX", "SI", "DI", "SP", "BP",
                                  "AL", "BL", "CL", "DL", "AH", "BH", "CH", "DH"};

std::string upper(std::string s) {
  // toupper is undefined for a negative char, hence the detour through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && is_blank(s[begin])) ++begin;
  while (end > begin && is_blank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// A name as the compiler writes it: "_" and then letters, digits and "_".
bool is_name(const std::string& s) {
  // A lone "_" is refused: at least one character must follow it.
  if (s.size() < 2 || s[0] != '_') return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// A decimal number with an optional minus sign, canonicalised ("08" -> "8")
// and range-checked: a byte takes -128..255, a word -32768..65535.
bool parse_number(const std::string& s, bool byte, std::string* canonical) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  // Refuses an empty text and a lone "-".
  if (i == s.size()) return false;
  long value = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    value = value * 10 + (s[i] - '0');
    // Tested at each digit, so a long row of digits cannot overflow `value`. The sign is not
    // applied yet: -40000 passes here and is refused by the range check below.
    if (value > 65535) return false;
  }
  if (negative) value = -value;
  if (byte ? (value < -128 || value > 255) : (value < -32768 || value > 65535)) return false;
  *canonical = std::to_string(value);
  return true;
}

// Reduces an operand to its shape (a register, "[SI]", "%m", "%n",
// "OFFSET %m+%n", "$+%n") and collects its values. Numbers are checked later
// against the form they appear in.
bool classify_operand(const std::string& text, std::string* shape,
                      std::vector<std::string>* values) {
  // The upper-case copy serves for matching keywords and registers. Names are taken from `text`
  // instead, because NASM tells _a from _A.
  std::string u = upper(text);
  for (const char* reg : kRegisters) {
    if (u == reg) {
      *shape = reg;
      return true;
    }
  }
  if (u == "[SI]" || u == "[BX]") {
    *shape = u;
    return true;
  }
  if (u.compare(0, 6, "OFFSET") == 0 && u.size() > 6 && is_blank(u[6])) {
    // `u` and `text` have the same length, so the 7 characters of "OFFSET" and its blank found in
    // `u` are skipped in `text`, which keeps the case of the name.
    std::string target = trim(text.substr(7));
    size_t plus = target.find('+');
    std::string name = trim(target.substr(0, plus));
    if (!is_name(name)) return false;
    values->push_back(name);
    if (plus == std::string::npos) {
      *shape = "OFFSET %m";
      return true;
    }
    // Stored unchecked: "OFFSET _buf+4" gives the values "_buf" and "4". With nothing after the
    // plus the value is empty, and parse_number refuses it later.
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
  // The first character decides. "12H" therefore passes as %n, is refused by parse_number in
  // fill_form, and is reported as a number out of range.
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
  // `values` holds plain strings, so the kinds are read back from the shape: "MOV BX,OFFSET %m+%n"
  // gives false, true.
  for (const char* p = form.shape; *p; ++p) {
    if (p[0] == '%' && p[1] != '\0') numeric.push_back(p[1] == 'n');
  }
  std::vector<std::string> filled = values;
  for (size_t i = 0; i < filled.size(); ++i) {
    // Indexing `numeric` by value relies on the caller having matched the shape first, which makes
    // the number of values equal to the number of placeholders. The number goes out in its
    // canonical spelling.
    if (numeric[i] && !parse_number(values[i], form.byte_value, &filled[i])) return false;
  }
  std::string text;
  size_t next = 0;  // a shape used as its own NASM text takes the values in order
  for (const char* p = pattern; *p; ++p) {
    // With the value "5", the pattern "JZ SHORT $+%1" becomes "JZ SHORT $+5"; with "_c", "MOV
    // AL,[%1]" becomes "MOV AL,[_c]".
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

// A name in `defines` marks the line as a definition; translate_module collects these to find
// duplicates and to see which EXTRN names need no run-time file.
LineTranslation code_line(const std::string& nasm, const std::string& defines = "") {
  LineTranslation t;
  t.kind = LineKind::kCode;
  t.nasm = nasm;
  t.name = defines;
  return t;
}

// " DB v,v,..." / " DW v,v,...": numbers; a word may also hold a name or
// "$+n" (the address n bytes past the start of the line).
bool translate_values(const std::string& directive, const std::string& list, std::string* out) {
  // The directive must already be in upper case, as "db" would be taken for a word directive here.
  bool byte = directive == "DB";
  std::string text = directive + " ";
  size_t start = 0;
  bool first = true;
  while (true) {
    size_t comma = list.find(',', start);
    // Without a further comma the length is npos, which takes the rest of the list. An empty item,
    // as in "1,,2" or after a trailing comma, is refused by parse_number.
    std::string item = trim(list.substr(start, comma == std::string::npos ? comma : comma - start));
    std::string value;
    if (!byte && is_name(item)) {
      value = item;
    } else if (!byte && item.size() > 2 && item[0] == '$' && item[1] == '+') {
      std::string n;
      if (!parse_number(item.substr(2), false, &n)) return false;
      value = "$+" + n;
    } else if (!parse_number(item, byte, &value)) {
      return false;
    }
    if (!first) text += ",";
    text += value;
    first = false;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  *out = text;
  return true;
}

// Expects one of four upper-case mnemonics. What is not INCLUDE, END or PUBLIC is handled as
// EXTRN, so a new directive needs its own branch before that part.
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
    // PUBLIC and EXTRN survive just as NASM comments: module and run-time files are assembled
    // together into one flat binary, so there is no linker to tell about names.
    t.nasm = "; PUBLIC " + operands;
    return t;
  }
  // EXTRN
  size_t colon = operands.find(':');
  // Without a colon the name stays empty and is refused by is_name. Name and type must touch the
  // colon, so "_x: NEAR" is refused too.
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

// A line that starts with a name: a label ("_VEK3:", "_main:") or a data
// definition whose first values share the line ("_x DW 0").
LineTranslation translate_named_line(const std::string& body) {
  size_t end = 0;
  while (end < body.size() && body[end] != ':' && !is_blank(body[end])) ++end;
  std::string name = body.substr(0, end);
  if (!is_name(name)) return error_line("not a recognised line");
  // For "_x DW 0" the name is "_x" and the rest "DW 0"; for "_main:" the rest is ":". A blank
  // before the colon is accepted, since the rest is trimmed.
  std::string rest = trim(body.substr(end));
  if (!rest.empty() && rest[0] == ':') {
    if (trim(rest.substr(1)).empty()) return code_line(name + ":", name);
    return error_line("not a recognised line");
  }
  std::string directive = upper(rest.substr(0, 2));
  if ((directive == "DB" || directive == "DW") && rest.size() > 2 && is_blank(rest[2])) {
    std::string values;
    if (translate_values(directive, rest.substr(3), &values)) {
      // The name gets a colon to make it a plain NASM label: "_x DW 0" becomes "_x: DW 0".
      return code_line(name + ": " + values, name);
    }
    return error_line("bad data value");
  }
  return error_line("not a recognised line");
}

}  // namespace

// Gives the same shape texts that translate_line records in `form`, in table order, so the two can
// be matched.
std::vector<std::string> instruction_forms() {
  std::vector<std::string> shapes;
  for (const Form& form : kForms) shapes.push_back(form.shape);
  return shapes;
}

LineTranslation translate_line(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::string body = line;
  std::string comment;
  // The first semicolon starts the comment without regard to quotes, which is enough because no
  // accepted line holds a quoted string.
  size_t semicolon = line.find(';');
  if (semicolon != std::string::npos) {
    body = line.substr(0, semicolon);
    comment = line.substr(semicolon);
    // A trailing backslash would join the next line onto a NASM comment.
    if (!comment.empty() && comment.back() == '\\') comment += ' ';
  }
  // An empty line gets an empty NASM text, and a comment on its own line is kept as it is.
  if (trim(body).empty()) {
    LineTranslation t;
    t.kind = comment.empty() ? LineKind::kBlank : LineKind::kComment;
    t.nasm = comment;
    return t;
  }
  LineTranslation t;
  // The first column decides: a name must start there and an instruction or directive must be
  // indented, so "RET" in the first column is refused as a line.
  if (!is_blank(body[0])) {
    t = translate_named_line(trim(body));
  } else {
    std::string text = trim(body);
    size_t space = 0;
    while (space < text.size() && !is_blank(text[space])) ++space;
    std::string mnemonic = upper(text.substr(0, space));
    std::string operands = trim(text.substr(space));
    if (mnemonic == "INCLUDE" || mnemonic == "END" || mnemonic == "PUBLIC" || mnemonic == "EXTRN") {
      t = translate_directive(mnemonic, operands);
    } else if (mnemonic == "DB" || mnemonic == "DW") {
      std::string values;
      t = translate_values(mnemonic, operands, &values) ? code_line("    " + values)
                                                        : error_line("bad data value");
    } else {
      // Traced for " mov bx , offset _buf + 4": the shape becomes "MOV BX,OFFSET %m+%n" with the
      // values "_buf" and "4", and the form found turns them into "MOV BX,_buf+4".
      std::string shape = mnemonic;
      std::vector<std::string> values;
      bool ok = true;
      if (!operands.empty()) {
        shape += " ";
        size_t start = 0;
        while (ok) {
          size_t comma = operands.find(',', start);
          std::string part;
          // Values pile up across the operands from left to right, the order in which fill_form
          // hands them out. An operand of unknown kind clears `ok`, which ends the loop and keeps
          // the table search from matching.
          ok = classify_operand(
              trim(operands.substr(start, comma == std::string::npos ? comma : comma - start)),
              &part, &values);
          if (start != 0) shape += ",";
          shape += part;
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
      }
      // Stands as the answer unless a form below matches.
      t = error_line("not a recognised instruction form");
      for (const Form& form : kForms) {
        if (ok && shape == form.shape) {
          std::string nasm;
          t = fill_form(form, values, &nasm) ? code_line("    " + nasm)
                                             : error_line("number out of range");
          // Recorded even when a number was refused, since the assignment before it replaces the
          // whole of `t`.
          t.form = form.shape;
          break;
        }
      }
    }
  }
  // Comments are carried over on code lines alone; those behind PUBLIC, EXTRN, INCLUDE or END are
  // dropped, and so is a bare ";".
  if (t.kind == LineKind::kCode && !comment.empty() && comment != ";") {
    t.nasm += "  " + comment;
  }
  return t;
}

namespace {

bool readable(const std::string& path) {
  std::ifstream in(path);
  return in.good();
}

std::string include_line(const std::string& dir, const std::string& file) {
  return "%include \"" + dir + "/" + file + "\"";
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
  // Returns a copy of `result` as it stands, so other fields that belong to the failure, such as
  // `undefined`, must be set before the call.
  auto fail = [&](int number, const std::string& why, const std::string& text) {
    result.ok = false;
    result.error = "line " + std::to_string(number) + ": " + why;
    if (text.size() > kMaxQuoted) {
      result.error += ": " + text.substr(0, kMaxQuoted) + "...";
    } else if (!text.empty()) {
      result.error += ": " + text;
    }
    return result;
  };

  // First pass: recognise every line, and learn what the module defines.
  int prolog_line = 0, epilog_line = 0, end_line = 0, number = 0;
  size_t start = 0;
  while (start < module.size()) {
    size_t newline = module.find('\n', start);
    std::string text =
        module.substr(start, newline == std::string::npos ? newline : newline - start);
    // A line feed at the end of the module starts no further line: "a\nb\n" counts as two lines,
    // the same as "a\nb".
    start = newline == std::string::npos ? module.size() : newline + 1;
    // Counted up before use, so lines start at 1 and a 0 in prolog_line, epilog_line or end_line
    // means not seen yet.
    ++number;
    // translate_line strips this as well; here it keeps the carriage return out of the text quoted
    // in errors.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    LineTranslation t = translate_line(text);
    if (t.kind == LineKind::kError) return fail(number, "cannot translate (" + t.error + ")", text);
    // Blank lines and comments are exempt from the order checks below, so they may stand before
    // PROLOG.H and after END.
    bool is_text = t.kind != LineKind::kBlank && t.kind != LineKind::kComment;
    if (end_line && is_text) return fail(number, "text after END", text);
    if (!prolog_line && is_text && t.kind != LineKind::kProlog) {
      return fail(number, "text before INCLUDE PROLOG.H", text);
    }
    // This also catches a second EPILOG.H. An END that comes without an EPILOG.H passes here and
    // is caught after the loop.
    if (epilog_line && is_text && t.kind != LineKind::kEnd) {
      return fail(number, "text after INCLUDE EPILOG.H", text);
    }
    if (t.kind == LineKind::kProlog) {
      if (prolog_line) return fail(number, "second INCLUDE PROLOG.H", text);
      prolog_line = number;
    }
    if (t.kind == LineKind::kEpilog) epilog_line = number;
    if (t.kind == LineKind::kEnd) end_line = number;
    // PUBLIC and EXTRN lines carry a name too but define nothing, hence the test for kCode.
    if (t.kind == LineKind::kCode && !t.name.empty()) {
      if (!defined.insert(t.name).second) return fail(number, "name defined twice", text);
    }
    lines.push_back({number, text, t});
  }
  if (!prolog_line || !epilog_line || !end_line) {
    return fail(number, "module is incomplete (it must run from INCLUDE PROLOG.H to END)", "");
  }

  // The run-time files to include: every EXTRN the module does not define,
  // and what those files need in turn. The start-up goes first.
  bool has_startup = false;
  std::vector<const LibraryModule*> linked;
  std::set<std::string> seen;
  std::vector<std::string> wanted;
  for (const Line& line : lines) {
    // Needs the finished first pass, because the definition may come after its EXTRN.
    if (line.t.kind != LineKind::kExtern || defined.count(line.t.name)) continue;
    if (!find_library_module(line.t.name)) {
      result.undefined = line.t.name;
      return fail(line.number,
                  "EXTRN of a routine that neither the module nor the run-time library defines",
                  line.text);
    }
    wanted.push_back(line.t.name);
  }
  // `wanted` grows while it is walked, so it is indexed: an iterator would not survive push_back.
  // `seen` handles each name once, which also ends the walk when run-time files need each other.
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (!seen.insert(wanted[i]).second) continue;
    // Names from `needs` come here without the check made above, so each of them must have an
    // entry in the library as well.
    const LibraryModule* m = find_library_module(wanted[i]);
    if (wanted[i] == kStartupSymbol) {
      has_startup = true;
      // The start-up stays out of `linked` because it has a fixed place right after PROLOG.H; its
      // own `needs` are not followed.
      continue;
    }
    linked.push_back(m);
    for (const char* need : m->needs) wanted.push_back(need);
  }
  if (!has_startup) {
    return fail(end_line, "the module defines no main (no EXTRN _Uend:NEAR), so it cannot run", "");
  }
  // Kept in the order of inclusion. The output below relies on the start-up being files[1].
  std::vector<std::string> files = {kPrologFile, find_library_module(kStartupSymbol)->file};
  for (const LibraryModule* m : linked) files.push_back(m->file);
  files.push_back(kEpilogFile);
  for (const std::string& file : files) {
    // Checked before any text is written, so a missing file is reported here and not by NASM. No
    // module line is to blame, so the error carries no line number.
    if (!readable(runtime_dir + "/" + file)) {
      result.error = "run-time file missing: " + runtime_dir + "/" + file;
      result.missing_file = true;
      return result;
    }
  }

  std::string out = "; NASM source made by vek2nasm; assemble with: nasm -f bin -O0\n";
  for (const Line& line : lines) {
    switch (line.t.kind) {
      case LineKind::kProlog:
        out += include_line(runtime_dir, kPrologFile) + "\n";
        out += include_line(runtime_dir, files[1]) + "\n";
        break;
      case LineKind::kEpilog:
        // The run-time routines go between the module's own code and EPILOG.H, in the order in
        // which they were first needed.
        for (const LibraryModule* m : linked) out += include_line(runtime_dir, m->file) + "\n";
        out += include_line(runtime_dir, kEpilogFile) + "\n";
        break;
      case LineKind::kEnd:
        out += "; END\n";
        break;
      // Code, blank, comment, PUBLIC and EXTRN lines each write their one line. An error line
      // cannot get here, as the first pass returns on it.
      default:
        out += line.t.nasm + "\n";
    }
  }
  result.ok = true;
  result.text = out;
  // Includes PROLOG.H, the start-up and EPILOG.H, not just the routines in the local `linked`.
  result.linked = files;
  return result;
}

}  // namespace runner
