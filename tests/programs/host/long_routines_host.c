/* The host's 32-bit arithmetic on the cases of long_routines.in, printed
   as long_routines.c prints the run time's results. Division truncates
   toward zero and a remainder takes the dividend's sign (C99), as the run
   time's do; LONG_MIN / -1, undefined in C, is LONG_MIN there, and so it
   is computed here without the overflow. A shift count is the low word of
   the right operand as an unsigned number; from 32 up << and unsigned >>
   give 0 and signed >> the sign. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static uint32_t apply(const char* op, uint32_t a, uint32_t b) {
  int32_t sa = (int32_t)a, sb = (int32_t)b;
  unsigned n = b & 0xFFFF;
  if (!strcmp(op, "lmul")) return a * b;
  if (!strcmp(op, "ldiv")) return sa == INT32_MIN && sb == -1 ? a : (uint32_t)(sa / sb);
  if (!strcmp(op, "lmod")) return sa == INT32_MIN && sb == -1 ? 0 : (uint32_t)(sa % sb);
  if (!strcmp(op, "ludiv")) return a / b;
  if (!strcmp(op, "lumod")) return a % b;
  if (!strcmp(op, "lshl")) return n >= 32 ? 0 : a << n;
  if (!strcmp(op, "lushr")) return n >= 32 ? 0 : a >> n;
  if (!strcmp(op, "lshr")) return (uint32_t)(sa >> (n >= 32 ? 31 : n));
  return 0;
}

int main(void) {
  char op[16];
  unsigned a, b;
  while (scanf("%15s %8x %8x", op, &a, &b) == 3)
    printf("%s %08x %08x = %08x\n", op, a, b, apply(op, a, b));
  return 0;
}
