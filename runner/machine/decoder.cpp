#include "runner/machine/decoder.h"

#include <initializer_list>

namespace runner {

namespace {

enum : uint8_t {
  kBad,      // not an 8086 instruction
  kPrefix,   // segment override, LOCK, REP
  kOne,      // the opcode alone
  kImm8,     // opcode and a byte
  kImm16,    // opcode and a word
  kFarPtr,   // opcode, offset and segment
  kModrm,    // opcode, ModR/M and its displacement
  kModrm8,   // and a byte
  kModrm16,  // and a word
  kGroupF6,  // ModR/M, and a byte for TEST (reg 0 or 1)
  kGroupF7,  // ModR/M, and a word for TEST
};

// The operand shape of each one-byte opcode.
struct Table {
  uint8_t shape[256];
  Table() : shape() {
    for (int op = 0; op < 0x40; ++op) {
      const uint8_t kAlu[8] = {kModrm, kModrm, kModrm, kModrm, kImm8, kImm16, kOne, kOne};
      shape[op] = kAlu[op & 7];
    }
    shape[0x0F] = kBad;  // POP CS on the 8086, two-byte opcodes later
    for (int op : {0x26, 0x2E, 0x36, 0x3E}) shape[op] = kPrefix;
    for (int op = 0x40; op < 0x60; ++op) shape[op] = kOne;
    for (int op = 0x60; op < 0x70; ++op) shape[op] = kBad;
    for (int op = 0x70; op < 0x80; ++op) shape[op] = kImm8;
    shape[0x80] = kModrm8;
    shape[0x81] = kModrm16;
    shape[0x82] = kModrm8;
    shape[0x83] = kModrm8;
    for (int op = 0x84; op < 0x90; ++op) shape[op] = kModrm;
    for (int op = 0x90; op < 0xA0; ++op) shape[op] = kOne;
    shape[0x9A] = kFarPtr;
    for (int op = 0xA0; op < 0xA4; ++op) shape[op] = kImm16;
    for (int op = 0xA4; op < 0xB0; ++op) shape[op] = kOne;
    shape[0xA8] = kImm8;
    shape[0xA9] = kImm16;
    for (int op = 0xB0; op < 0xB8; ++op) shape[op] = kImm8;
    for (int op = 0xB8; op < 0xC0; ++op) shape[op] = kImm16;
    const uint8_t kC0[16] = {kBad, kBad, kImm16, kOne, kModrm, kModrm, kModrm8, kModrm16,
                             kBad, kBad, kImm16, kOne, kOne,   kImm8,  kOne,    kOne};
    for (int i = 0; i < 16; ++i) shape[0xC0 + i] = kC0[i];
    for (int op = 0xD0; op < 0xD4; ++op) shape[op] = kModrm;
    shape[0xD4] = kImm8;
    shape[0xD5] = kImm8;
    shape[0xD6] = kBad;
    shape[0xD7] = kOne;
    for (int op = 0xD8; op < 0xE0; ++op) shape[op] = kBad;  // no coprocessor
    for (int op = 0xE0; op < 0xE8; ++op) shape[op] = kImm8;
    shape[0xE8] = kImm16;
    shape[0xE9] = kImm16;
    shape[0xEA] = kFarPtr;
    shape[0xEB] = kImm8;
    for (int op = 0xEC; op < 0xF0; ++op) shape[op] = kOne;
    const uint8_t kF0[16] = {kPrefix, kBad, kPrefix, kPrefix, kOne, kOne, kGroupF6, kGroupF7,
                             kOne,    kOne, kOne,    kOne,    kOne, kOne, kModrm,   kModrm};
    for (int i = 0; i < 16; ++i) shape[0xF0 + i] = kF0[i];
  }
};

const Table kTable;

// The ModR/M forms the 8086 lacks or the emulator mistranslates.
bool valid_modrm(uint8_t op, uint8_t modrm) {
  int mod = modrm >> 6;
  int reg = (modrm >> 3) & 7;
  switch (op) {
    case 0x8C:
      return reg < 4;
    case 0x8E:
      return reg < 4 && reg != 1;  // no MOV CS
    case 0x8D:
    case 0xC4:
    case 0xC5:
      return mod != 3;  // LEA, LES, LDS need a memory operand
    case 0x8F:
    case 0xC6:
    case 0xC7:
      return reg == 0;
    case 0xFE:
      return reg < 2;
    case 0xFF:
      if (reg == 3 || reg == 5) return mod != 3;  // far CALL and JMP need memory
      return reg != 7;
    default:
      return true;
  }
}

// Whether LOCK may stand before the instruction: a later x86 refuses it
// (and the emulator aborts on some forms) unless the instruction updates a
// memory operand.
bool lockable(uint8_t op, uint8_t modrm) {
  if ((modrm >> 6) == 3) return false;
  int reg = (modrm >> 3) & 7;
  if (op < 0x40) return (op & 7) < 2 && (op & 0x38) != 0x38;  // not CMP
  switch (op) {
    case 0x80:
    case 0x81:
    case 0x82:
    case 0x83:
      return reg != 7;
    case 0x86:
    case 0x87:
      return true;
    case 0xF6:
    case 0xF7:
      return reg == 2 || reg == 3;
    case 0xFE:
    case 0xFF:
      return reg < 2;
    default:
      return false;
  }
}

// The displacement bytes that follow a ModR/M byte (16-bit addressing).
size_t displacement(uint8_t modrm) {
  int mod = modrm >> 6;
  if (mod == 0) return (modrm & 7) == 6 ? 2 : 0;
  return mod == 1 ? 1 : mod == 2 ? 2 : 0;
}

}  // namespace

size_t instruction_length(const uint8_t* bytes) {
  size_t at = 0;
  bool locked = false;
  while (at < kMaxInstructionLength && kTable.shape[bytes[at]] == kPrefix) {
    locked |= bytes[at] == 0xF0;
    ++at;
  }
  if (at == kMaxInstructionLength) return 0;
  uint8_t op = bytes[at++];
  uint8_t shape = kTable.shape[op];
  size_t length = 0;
  switch (shape) {
    case kBad:
      return 0;
    case kOne:
      length = at;
      break;
    case kImm8:
      length = at + 1;
      break;
    case kImm16:
      length = at + 2;
      break;
    case kFarPtr:
      length = at + 4;
      break;
    default: {
      // Prefixes and the opcode may fill the longest instruction: no
      // ModR/M byte fits after them.
      if (at == kMaxInstructionLength) return 0;
      uint8_t modrm = bytes[at];
      if (!valid_modrm(op, modrm)) return 0;
      if (locked && !lockable(op, modrm)) return 0;
      locked = false;
      int reg = (modrm >> 3) & 7;
      size_t immediate = shape == kModrm8 ? 1 : shape == kModrm16 ? 2 : 0;
      if (shape == kGroupF6 && reg < 2) immediate = 1;
      if (shape == kGroupF7 && reg < 2) immediate = 2;
      length = at + 1 + displacement(modrm) + immediate;
    }
  }
  if (locked) return 0;  // LOCK before an instruction without ModR/M
  return length <= kMaxInstructionLength ? length : 0;
}

bool may_set_sp(const uint8_t* bytes) {
  size_t at = 0;
  while (at + 1 < kMaxInstructionLength && kTable.shape[bytes[at]] == kPrefix) ++at;
  const uint8_t op = bytes[at];
  constexpr int kSp = 4;  // SP's number as a register operand
  switch (op) {
    case 0x40 + kSp:  // INC SP
    case 0x48 + kSp:  // DEC SP
    case 0x58 + kSp:  // POP SP
    case 0x90 + kSp:  // XCHG AX,SP
    case 0xB8 + kSp:  // MOV SP,imm
      return true;
    default:
      break;
  }
  if (kTable.shape[op] < kModrm) return false;
  const uint8_t modrm = bytes[at + 1];
  const int reg = (modrm >> 3) & 7;
  // SP as the register-direct operand, or as the register operand of the
  // forms that write their register: op r16,r/m (03h, 0Bh, ... 3Bh), MOV,
  // LEA, LES, LDS, XCHG.
  if ((modrm >> 6) == 3 && (modrm & 7) == kSp) return true;
  const bool writes_reg = (op < 0x40 && (op & 7) == 3) || op == 0x8B || op == 0x8D || op == 0xC4 ||
                          op == 0xC5 || op == 0x87;
  return writes_reg && reg == kSp;
}

}  // namespace runner
