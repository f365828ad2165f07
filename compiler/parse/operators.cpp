// The routine table filled from the operator rows, and constant folding.
#include "compiler/parse/operators.h"

namespace vek {

void init_operator_table(Compilation& c) {
  for (const BinaryOperator& row : kBinaryOperators) {
    c.signed_ops[static_cast<int>(row.id)] = row.signed_routine;
    c.unsigned_ops[static_cast<int>(row.id)] = row.unsigned_routine;
  }
}

int fold_constants(int left, Operator op, int right) {
  return binary_operator(op).fold(int16_t(left), int16_t(right));
}

}  // namespace vek
