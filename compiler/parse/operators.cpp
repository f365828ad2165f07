// Constant folding.
#include "compiler/parse/operators.h"

namespace vek {

int fold_constants(int left, Operator op, int right, bool is_unsigned) {
  if (is_unsigned) return binary_operator(op).fold(uint16_t(left), uint16_t(right));
  return binary_operator(op).fold(int16_t(left), int16_t(right));
}

}  // namespace vek
