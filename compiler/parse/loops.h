// The loop stack, switch with its case table, break, continue, goto, labels.
#pragma once

#include "compiler/compilation.h"

namespace vek {

struct LoopRecord {
  int stack_level = 0;
  int continue_label = 0;  // 0 for a switch
  int exit_label = 0;
};

void push_loop(Compilation& c, LoopRecord& record);
void pop_loop(Compilation& c);

void switch_statement(Compilation& c);
void case_statement(Compilation& c);
void default_statement(Compilation& c);
void break_statement(Compilation& c);
void continue_statement(Compilation& c);
void goto_statement(Compilation& c);
// Compiles a label when a name followed by ":" is at the cursor; otherwise
// leaves the cursor where it was and returns false.
bool label_statement(Compilation& c);

}  // namespace vek
