// The statement parser: each statement is recognised by its first word or
// token and compiled at once.
#include "compiler/parse/statements.h"

#include <cstring>
#include <string>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/output.h"
#include "compiler/parse/declarations.h"
#include "compiler/parse/declarators.h"
#include "compiler/parse/expressions.h"
#include "compiler/parse/loops.h"
#include "compiler/parse/records.h"
#include "compiler/source/preprocessor.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"
#include "compiler/types/symbol_types.h"

namespace vek {
namespace {

bool ends_in_jump(const Compilation& c) {
  return c.function.last_statement == kReturnStatement ||
         c.function.last_statement == kGotoStatement;
}

bool at_end_of_input(Compilation& c) {
  skip_blanks(c);
  return c.source.ch == 0 && c.source.end_of_input;
}

// Drops the entries added since `saved_top`, moving the labels among them
// down so that they stay visible for the rest of the function.
void cut_locals_keeping_labels(Compilation& c, uint8_t* saved_top) {
  forget_local_types(c, saved_top);
  uint8_t* kept = saved_top;
  for (uint8_t* entry = saved_top; entry < c.symbols.local_top;) {
    uint8_t* next = next_local_entry(entry);
    if (identity(entry) == kLabel) {
      const size_t size = size_t(next - entry);
      std::memmove(kept, entry, size);
      kept += size;
    }
    entry = next;
  }
  if (kept != c.symbols.local_top) cut_locals(c, kept);
}

// if: "if" "(" condition ")" statement [ "else" statement ]
void if_statement(Compilation& c) {
  const int false_label = new_label(c.module);
  test_expression(c, false_label, true);
  compile_statement(c);
  if (!match_word(c, "else")) {
    define_label(c.emit, false_label);
    return;
  }
  const int end_label = new_label(c.module);
  if (!ends_in_jump(c)) jump_to(c.emit, end_label);
  define_label(c.emit, false_label);
  compile_statement(c);
  define_label(c.emit, end_label);
}

// Under -O a loop's test runs at its bottom: the loop is entered by a jump to
// the test, which jumps back to the body while it holds, so that a turn
// takes one jump instead of three. The text of the test, the step and the
// body is collected in the order the one pass reads them and is put in the
// new order when the body ends. Where the text is not collected (no -O, an
// #asm block, text still staged) the loop keeps the order it is read in.
constexpr size_t kNoLoopText = std::string::npos;

size_t loop_text_mark(const Compilation& c) {
  const Emitter& e = c.emit;
  if (!e.collecting || e.function_has_asm || e.stage_next != 0) return kNoLoopText;
  return e.function_text.size();
}

// The pieces of a loop's collected text, each from its first line to the
// end of its last. The test starts with the label `test_label`, at `start`.
struct LoopText {
  size_t start, test_begin, test_end, step_begin, step_end, body_begin, body_end;
};

bool in_order(const Compilation& c, const LoopText& t) {
  const size_t marks[] = {t.start,    t.test_begin, t.test_end, t.step_begin,
                          t.step_end, t.body_begin, t.body_end};
  size_t last = 0;
  for (size_t mark : marks) {
    if (mark == kNoLoopText || mark < last) return false;
    last = mark;
  }
  return last == loop_text_mark(c);
}

// Rewrites the loop's text from `start` on as: JMP test / body: body /
// continue: step / test: test / JMP body. True when it did; false leaves
// the text as it was read.
bool test_at_bottom(Compilation& c, const LoopText& t, int test_label, int continue_label,
                    int body_label) {
  if (!in_order(c, t)) return false;
  std::string& text = c.emit.function_text;
  const std::string test = text.substr(t.test_begin, t.test_end - t.test_begin);
  const std::string step = text.substr(t.step_begin, t.step_end - t.step_begin);
  const std::string body = text.substr(t.body_begin, t.body_end - t.body_begin);
  text.resize(t.start);
  jump_to(c.emit, test_label);
  define_label(c.emit, body_label);
  text += body;
  if (continue_label != test_label) define_label(c.emit, continue_label);
  text += step;
  define_label(c.emit, test_label);
  text += test;
  jump_to(c.emit, body_label);
  return true;
}

// while: "while" "(" condition ")" statement
void while_statement(Compilation& c) {
  LoopRecord loop;
  push_loop(c, loop);
  LoopText t;
  t.start = loop_text_mark(c);
  define_label(c.emit, loop.continue_label);
  t.test_begin = loop_text_mark(c);
  test_expression(c, loop.exit_label, true);
  t.test_end = t.step_begin = t.step_end = t.body_begin = loop_text_mark(c);
  compile_statement(c);
  t.body_end = loop_text_mark(c);
  if (t.start == kNoLoopText ||
      !test_at_bottom(c, t, loop.continue_label, loop.continue_label, new_label(c.module))) {
    jump_to(c.emit, loop.continue_label);
  }
  define_label(c.emit, loop.exit_label);
  pop_loop(c);
}

// do: "do" statement "while" "(" condition ")" ";"
void do_statement(Compilation& c) {
  LoopRecord loop;
  push_loop(c, loop);
  const int top = new_label(c.module);
  define_label(c.emit, top);
  compile_statement(c);
  if (!match_word(c, "while")) error(c, "missing token");
  define_label(c.emit, loop.continue_label);
  test_expression(c, loop.exit_label, true);
  jump_to(c.emit, top);
  define_label(c.emit, loop.exit_label);
  pop_loop(c);
  require_semicolon(c);
}

// for: "for" "(" [declaration | expressions] ";" [condition] ";" [expressions] ")"
//      statement
// The step follows the test in the text: `continue` runs the step, then the
// test, and the body is reached by a jump (under -O the test goes to the
// bottom, after the step). The locals a declaration at the
// start makes live until the loop's end.
void for_statement(Compilation& c) {
  LoopRecord loop;
  push_loop(c, loop);
  const int test_label = new_label(c.module);
  const int body_label = new_label(c.module);
  const int saved_level = c.function.stack_level;
  uint8_t* saved_top = c.symbols.local_top;
  bool declared = false;
  need_token(c, "(");
  if (at_specifier(c)) {
    declared = true;
    declare_local(c);
    require_semicolon(c);
    // break and continue leave with the loop's locals still reserved.
    c.function.loop_stack[c.function.loop_top - kLoopRecordWords] = c.function.stack_level;
  } else if (!match(c, ";")) {
    expression_statement(c);
    require_semicolon(c);
  }
  LoopText t;
  t.start = loop_text_mark(c);
  define_label(c.emit, test_label);
  t.test_begin = loop_text_mark(c);
  if (!match(c, ";")) {
    test_expression(c, loop.exit_label, false);
    require_semicolon(c);
  }
  t.test_end = loop_text_mark(c);
  jump_to(c.emit, body_label);
  define_label(c.emit, loop.continue_label);
  t.step_begin = loop_text_mark(c);
  if (!match(c, ")")) {
    expression_statement(c);
    need_token(c, ")");
  }
  t.step_end = loop_text_mark(c);
  jump_to(c.emit, test_label);
  define_label(c.emit, body_label);
  t.body_begin = loop_text_mark(c);
  compile_statement(c);
  t.body_end = loop_text_mark(c);
  if (t.start == kNoLoopText ||
      !test_at_bottom(c, t, test_label, loop.continue_label, body_label)) {
    jump_to(c.emit, loop.continue_label);
  }
  define_label(c.emit, loop.exit_label);
  pop_loop(c);
  if (declared) {
    adjust_stack(c.emit, c.function, saved_level);
    cut_locals_keeping_labels(c, saved_top);
  }
}

// return: "return" [expressions] ";"
// The locals are released for the jump out only; the block that follows in
// the text still sees them.
void return_statement(Compilation& c) {
  if (!at_statement_end(c)) {
    const TypeId type = c.function.return_type;
    if (type == basic::kVoid) error(c, "void function returns a value");
    const TypeId given = expression_statement(c);
    if (c.types.is_long(type) || c.types.is_long(given)) {
      // A long function gives a long, in DX:AX as well; an int one the low
      // word of a long.
      ExprRecord value;
      value.type = given;
      convert_value(c, value, type);
      if (c.types.is_long(type)) long_result(c.emit);
    } else if (c.types.kind(type) == TypeKind::kChar) {
      // A char function gives a char: the low byte, with its sign or without.
      narrow_to_char(c.emit, c.types.is_unsigned(type));
    } else if (c.types.is_record(type)) {
      // A struct or union is copied out of the function's frame: its
      // address in BX is the copy's.
      if (c.function.result_label == 0) c.function.result_label = new_label(c.module);
      load_secondary_label(c.emit, c.function.result_label);
      copy_block(c.emit, c.types.size(type));
    }
  }
  const int level = c.function.stack_level;
  adjust_stack(c.emit, c.function, 0);
  c.function.stack_level = level;
  return_from_function(c.emit);
}

// The statements that begin with a word, in the order they are tried: those
// of the first table before a label, those of the second (each ended by a
// semicolon) after it. The word's first character is compared before the
// word is matched.
struct KeywordStatement {
  const char* word;
  void (*compile)(Compilation&);
  int kind;
  int length = static_cast<int>(std::char_traits<char>::length(word));
};
constexpr KeywordStatement kKeywordsBeforeLabel[] = {
    {"if", if_statement, kIfStatement},
    {"while", while_statement, kWhileStatement},
    {"do", do_statement, kDoStatement},
    {"for", for_statement, kForStatement},
    {"switch", switch_statement, kSwitchStatement},
    {"case", case_statement, kCaseStatement},
    {"default", default_statement, kDefaultStatement},
    {"goto", goto_statement, kGotoStatement},
};
constexpr KeywordStatement kKeywordsAfterLabel[] = {
    {"return", return_statement, kReturnStatement},
    {"break", break_statement, kBreakStatement},
    {"continue", continue_statement, kContinueStatement},
};

// labelled: label [statement]   (the statement unless "}" follows)
// A label prefixes the statement after it, so `if (x) here: y = 9;` and
// `switch (x) case 1: return 5;` hold it in their body. The inner statement's
// code becomes the last one: a function ending in `default: return 0; }`
// needs no return of its own.
int labelled_statement(Compilation& c) {
  skip_blanks(c);
  if (c.source.ch == '}') return c.function.last_statement;
  return compile_statement(c);
}

// The first letters of the words that begin a declaration (a typedef name
// may begin with any).
constexpr CharSet kDeclarationStarts("acdefilrstuv");

}  // namespace

// Reserves the locals counted so far in this block, once, before its first
// statement other than a declaration.
void reserve_locals(Compilation& c) {
  if (c.function.declared_bytes < 0) return;
  adjust_stack(c.emit, c.function, c.function.stack_level - c.function.declared_bytes);
  c.function.declared_bytes = -1;
}

int compile_statement(Compilation& c) {
  watch_memory(c);
  if (at_end_of_input(c)) return c.function.last_statement;
  const int first = c.source.ch;  // no blank: at_end_of_input skipped them
  if ((kDeclarationStarts.has(first) || !c.symbol_types.typedefs.empty()) && at_specifier(c)) {
    declare_local(c);
    require_semicolon(c);
    return c.function.last_statement;
  }
  reserve_locals(c);
  if (first == '{') {
    take_char(c);
    compound_statement(c);
    return c.function.last_statement;
  }
  if (first == ';') {
    take_char(c);
    c.diagnostics.error_flag = false;
    return c.function.last_statement;
  }
  if (first == '#' && match(c, "#asm")) {
    copy_assembly(c);
    c.function.last_statement = kAsmStatement;
    return c.function.last_statement;
  }
  for (const KeywordStatement& k : kKeywordsBeforeLabel) {
    if (k.word[0] == first && match_keyword_rest(c, k.word, k.length)) {
      k.compile(c);
      c.function.last_statement = k.kind;
      if (k.kind == kCaseStatement || k.kind == kDefaultStatement) return labelled_statement(c);
      return c.function.last_statement;
    }
  }
  if (label_statement(c)) {
    c.function.last_statement = kLabelStatement;
    return labelled_statement(c);
  }
  for (const KeywordStatement& k : kKeywordsAfterLabel) {
    if (k.word[0] == first && match_keyword_rest(c, k.word, k.length)) {
      k.compile(c);
      require_semicolon(c);
      c.function.last_statement = k.kind;
      return c.function.last_statement;
    }
  }
  if (skip_unknown_type_name(c)) {
    declare_local(c);  // of an int: the type is reported unknown
    require_semicolon(c);
    return c.function.last_statement;
  }
  expression_statement(c);
  require_semicolon(c);
  c.function.last_statement = kExpressionStatement;
  return c.function.last_statement;
}

// compound: "{" { statement } "}"   (after "{")
void compound_statement(Compilation& c) {
  const int saved_level = c.function.stack_level;
  uint8_t* saved_top = c.symbols.local_top;
  uint8_t* const outer_block = c.function.block_start;
  c.function.block_start = saved_top;
  c.function.declared_bytes = 0;
  ++c.function.compound_depth;
  while (!match(c, "}")) {
    if (at_end_of_input(c)) {
      error(c, "no final }");
      break;
    }
    compile_statement(c);
  }
  --c.function.compound_depth;
  if (!c.symbol_types.hidden_tags.empty()) end_tag_scope(c);
  if (!ends_in_jump(c)) adjust_stack(c.emit, c.function, saved_level);
  c.function.stack_level = saved_level;
  cut_locals_keeping_labels(c, saved_top);
  c.function.block_start = outer_block;
  c.function.declared_bytes = -1;
}

// expressions: expression { "," expression }
TypeId expression_statement(Compilation& c) {
  for (;;) {
    StageMark mark = set_stage(c.emit);
    ExprRecord r;
    evaluate_record(c, r);
    commit_stage(c.emit, mark);
    if (!match(c, ",")) return r.type;
  }
}

void require_semicolon(Compilation& c) {
  if (match(c, ";")) {
    c.diagnostics.error_flag = false;
  } else {
    error(c, "no semicolon");
  }
}

}  // namespace vek
