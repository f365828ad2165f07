// Constant folding.
#include "compiler/parse/operators.h"

namespace vek {

int fold_constants(int left, Operator op, int right, bool is_unsigned) {
  const FoldRoutine fold = binary_operator(op).fold;
  // Reading the operands as unsigned 16-bit values first makes -1 / 2 fold to 32767 here, but to 0
  // when signed.
  if (is_unsigned) return wrap16(long(fold(uint16_t(left), uint16_t(right), 16)));
  return wrap16(long(fold(int16_t(left), int16_t(right), 16)));
}

int fold_long_constants(int left, Operator op, int right, bool is_unsigned) {
  const FoldRoutine fold = binary_operator(op).fold;
  if (is_unsigned) return wrap32(fold(uint32_t(left), uint32_t(right), 32));
  // Dividing in 64 bits keeps -2147483648 / -1 from overflowing; wrap32 then brings the quotient
  // back to -2147483648.
  return wrap32(fold(int32_t(left), int32_t(right), 32));
}

}  // namespace vek
