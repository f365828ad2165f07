// Function definitions and their arguments.
#pragma once

#include "compiler/compilation.h"
#include "compiler/parse/declarators.h"

namespace vek {

// The hidden local of a function whose parameter list ends in "...": the
// address of its first variable argument, where stdarg.h's va_start finds
// it.
inline constexpr char kVariableArguments[] = "__vargs";

void define_function(Compilation& c);
// `int_written`: the return type was written with the word int.
void define_declared_function(Compilation& c, const Declarator& d, bool int_written,
                              bool is_public);
void declare_arguments(Compilation& c, TypeId base);

}  // namespace vek
