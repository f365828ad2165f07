// The peephole stage of -O: the text of one function, collected while it is
// compiled, rewritten line by line into shorter and faster 8086 code before
// it is written.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "compiler/compilation.h"

namespace vek {

// The function's text is collected from here on (under -O); the text of a
// definition given up on the way is written first.
void begin_function_text(Compilation& c);
// Its collected text goes to the output (after the last definition, from
// the module's end), through the peephole stage unless
// it holds an #asm block, whose code sees the registers as it always did.
void end_function_text(Compilation& c);
// On a stopped run: what was collected goes to the output unit as it stands,
// with no check, as the rest of a stopped run's text does.
void release_function_text(Emitter& e);

// The peephole stage on one function's text (lines ending in line feeds).
// Calls of the functions named in `countless` (as "_name") pass no count.
std::string peephole(const std::string& text, const std::set<std::string>& countless = {});

// The name of the function the text defines ("_name"), when its code never
// reads the argument count it is called with; "" when it may, or when the
// text is not one function's.
std::string countless_function(const std::string& text);

// Every line the rules write, their holes filled with a number (2) or a
// name (_x): for checking that each translates.
std::vector<std::string> peephole_lines();

}  // namespace vek
