// The loop stack that gives break and continue their targets, switch with
// its case table, goto and statement labels.
#include "compiler/parse/loops.h"

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/output.h"
#include "compiler/parse/constants.h"
#include "compiler/parse/operators.h"
#include "compiler/parse/statements.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"

namespace vek {
namespace {

// Pushing when the top reaches the tenth record is fatal: nine may be open.
constexpr int kLoopStackFull = kLoopWords - kLoopRecordWords;
// Word index in the case table past which a case is refused (60 pairs fit).
constexpr int kCaseWordLimit = kCaseLimit / 2;

LoopRecord record_at(const Compilation& c, int word) {
  LoopRecord r;
  r.stack_level = c.function.loop_stack[word];
  r.continue_label = c.function.loop_stack[word + 1];
  r.exit_label = c.function.loop_stack[word + 2];
  return r;
}

// A jump out of a loop or switch: SP is moved to the level of the loop's
// entry for the jump only; the code after it keeps the current level.
void jump_out(Compilation& c, int level, int label) {
  const int current = c.function.stack_level;
  adjust_stack(c.emit, c.function, level);
  c.function.stack_level = current;
  jump_to(c.emit, label);
}

// The label number of a statement label, entered by its first use. The
// record's value is the label's index in the function's label table, which
// holds the full number. A name that is no label still yields its value, as
// a label number, after the report.
int find_or_add_label(Compilation& c, const char* name) {
  uint8_t* entry = find_local(c, name);
  if (entry != nullptr) {
    if (identity(entry) != kLabel) error(c, "not a label");
    // An argument whose type was never declared also has identity 0, but its
    // class is automatic and its value no index here.
    const bool label = identity(entry) == kLabel && storage_class(entry) == kNoClass;
    const int index = value(entry);
    if (!label || index < 0 || index >= c.function.statement_label_count) return uint16_t(index);
    return static_cast<int>(c.function.statement_labels[index]);
  }
  const int index = c.function.statement_label_count;
  entry = add_symbol(c, name, kLabel, 0, index, kLocalTable, kNoClass);
  if (index >= FunctionState::kMaxStatementLabels) {  // the local table stops first
    fatal_error(c, "local symbol table overflow");
  }
  ++c.function.statement_label_count;
  c.function.statement_labels[index] = static_cast<uint32_t>(new_label(c.module));
  return static_cast<int>(c.function.statement_labels[index]);
}

// Defines a label that jumps reach with SP at `level`: where the code
// around it runs at another level (the locals of a block the jump enters),
// the label is a pad that moves SP there, which the code falling through
// jumps over. Where the levels agree, it is the plain label.
void define_entered_label(Compilation& c, int label, int level) {
  const int current = c.function.stack_level;
  if (current == level) {
    define_label(c.emit, label);
    return;
  }
  const int over = new_label(c.module);
  jump_to(c.emit, over);
  define_label(c.emit, label);
  c.function.stack_level = level;
  adjust_stack(c.emit, c.function, current);
  define_label(c.emit, over);
}

// The level gotos and statement labels meet at (see FunctionState).
int jump_level(Compilation& c) {
  if (!c.function.jump_level_set) {
    c.function.jump_level = c.function.stack_level;
    c.function.jump_level_set = true;
  }
  return c.function.jump_level;
}

void write_case_table(Compilation& c, int first_word) {
  for (int i = first_word; i + 1 < c.function.case_next; i += 2) {
    case_entry(c.emit, c.function.case_table[i], c.function.case_table[i + 1]);
  }
  case_table_end(c.emit);
}

}  // namespace

void push_loop(Compilation& c, LoopRecord& record) {
  record.stack_level = c.function.stack_level;
  record.continue_label = new_label(c.module);
  record.exit_label = new_label(c.module);
  if (c.function.loop_top >= kLoopStackFull) {
    fatal_error(c, "too many active loops");
  }
  c.function.loop_stack[c.function.loop_top] = record.stack_level;
  c.function.loop_stack[c.function.loop_top + 1] = record.continue_label;
  c.function.loop_stack[c.function.loop_top + 2] = record.exit_label;
  c.function.loop_top += kLoopRecordWords;
}

void pop_loop(Compilation& c) {
  if (c.function.loop_top >= kLoopRecordWords) c.function.loop_top -= kLoopRecordWords;
}

// switch: "switch" "(" expressions ")" statement
// The body is jumped over to the dispatch: a call of the run-time routine
// followed by the (label, value) pairs, a zero word and the default jump.
void switch_statement(Compilation& c) {
  const int saved_context = c.function.switch_context;
  const int saved_level = c.function.switch_level;
  const int saved_default = c.function.default_label;
  const int first_case = c.function.case_next;
  LoopRecord loop;
  push_loop(c, loop);
  c.function.loop_stack[c.function.loop_top - kLoopRecordWords + 1] = 0;  // continue skips a switch
  need_token(c, "(");
  const bool on_long = c.types.is_long(expression_statement(c));
  need_token(c, ")");
  const bool saved_on_long = c.function.switch_on_long;
  c.function.switch_on_long = on_long;
  c.function.default_label = 0;
  c.function.switch_context = true;
  c.function.switch_level = c.function.stack_level;
  const int dispatch = new_label(c.module);
  jump_to(c.emit, dispatch);
  compile_statement(c);
  jump_to(c.emit, loop.exit_label);
  define_label(c.emit, dispatch);
  // A long is an int's value or matches no case (the labels are ints).
  if (on_long) {
    jump_unless_int_value(
        c.emit, c.function.default_label != 0 ? c.function.default_label : loop.exit_label);
  }
  call_switch(c.emit, c.module);
  write_case_table(c, first_case);
  if (c.function.default_label != 0) jump_to(c.emit, c.function.default_label);
  define_label(c.emit, loop.exit_label);
  pop_loop(c);
  c.function.case_next = first_case;
  c.function.default_label = saved_default;
  c.function.switch_context = saved_context;
  c.function.switch_level = saved_level;
  c.function.switch_on_long = saved_on_long;
}

// case: "case" constant-expression ":"
void case_statement(Compilation& c) {
  if (!c.function.switch_context) error(c, "not in switch");
  if (c.function.case_next > kCaseWordLimit) {
    error(c, "too many cases");
    return;
  }
  const int label = new_label(c.module);
  c.function.case_table[c.function.case_next] = label;
  define_entered_label(c, label, c.function.switch_level);
  int value = 0;
  if (c.function.switch_on_long) {
    // The dispatcher compares ints: a long's case must be an int's value.
    if (!long_constant_expression(c, value)) value = 0;
    if (value != wrap16(value)) error(c, "a case value wider than an int is not supported");
    value = wrap16(value);
  } else if (!constant_expression(c, value)) {
    value = 0;
  }
  c.function.case_table[c.function.case_next + 1] = value;
  c.function.case_next += 2;
  need_token(c, ":");
}

// default: "default" ":"
void default_statement(Compilation& c) {
  if (!c.function.switch_context) {
    error(c, "not in switch");
  } else if (c.function.default_label != 0) {
    error(c, "multiple defaults");
  }
  need_token(c, ":");
  c.function.default_label = new_label(c.module);
  define_entered_label(c, c.function.default_label, c.function.switch_level);
}

// break: "break" ";"   (the dispatcher requires the ";")
void break_statement(Compilation& c) {
  if (c.function.loop_top == 0) {
    error(c, "out of context");
    return;
  }
  const LoopRecord r = record_at(c, c.function.loop_top - kLoopRecordWords);
  jump_out(c, r.stack_level, r.exit_label);
}

// continue: "continue" ";"   (to the innermost loop that is not a switch)
void continue_statement(Compilation& c) {
  for (int word = c.function.loop_top - kLoopRecordWords; word >= 0; word -= kLoopRecordWords) {
    const LoopRecord r = record_at(c, word);
    if (r.continue_label != 0) {
      jump_out(c, r.stack_level, r.continue_label);
      return;
    }
  }
  error(c, "out of context");
}

// goto: "goto" name ";"
// SP goes to the level labels are reached at for the jump.
void goto_statement(Compilation& c) {
  char name[kSymbolNameSize] = {};
  if (!scan_symbol_name(c, name)) {
    error(c, "bad label");
  } else {
    jump_out(c, jump_level(c), find_or_add_label(c, name));
  }
  require_semicolon(c);
}

// label: name ":"
bool label_statement(Compilation& c) {
  skip_blanks(c);
  // Mostly a name here begins an expression: a look past it, without
  // scanning it, shows that no colon follows.
  if (!is_alpha(c.source.ch)) return false;
  const char* past = cursor_text(c);
  while (is_alnum(char_at(past))) ++past;
  if (*past != ':') return false;
  char name[kSymbolNameSize] = {};
  scan_symbol_name(c, name);  // up to the colon
  take_char(c);
  define_entered_label(c, find_or_add_label(c, name), jump_level(c));
  return true;
}

}  // namespace vek
