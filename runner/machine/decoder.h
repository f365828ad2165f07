// The 8086's instruction set as the emulated machine accepts it: the length
// of the instruction at an address, or that it is not an 8086 instruction.
//
// The CPU emulator decodes as a later x86 and aborts the whole process on a
// few forms it mistranslates (a far CALL or JMP through a register, LOCK
// before CMP); every instruction is checked here before it is translated,
// so those and every opcode the 8086 lacks (0Fh, 60h-6Fh, C0h, C1h, C8h,
// C9h, D6h, F1h, the 386 prefixes, the coprocessor's ESC) end the run as an
// invalid instruction instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace runner {

// The longest instruction a later x86 accepts; an 8086 instruction with more
// prefixes than that is refused too.
constexpr size_t kMaxInstructionLength = 15;

// The length in bytes of the 8086 instruction that starts at bytes[0], or 0
// when it is not one. `bytes` holds at least kMaxInstructionLength bytes.
size_t instruction_length(const uint8_t* bytes);

// Whether the instruction at bytes[0] may give SP a value of its own (MOV,
// POP, XCHG, LEA, LDS, LES, arithmetic on SP), not only move it by what it
// pushes or pops. Errs towards true; `bytes` as for instruction_length,
// holding a valid instruction.
bool may_set_sp(const uint8_t* bytes);

}  // namespace runner
