// The emulated machine's state as the CPU hooks and the DOS services share
// it, and the register and memory helpers both use. Internal to the runner.
#pragma once

#include <unicorn/unicorn.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/machine/emulator.h"

namespace runner {

class DosFiles;

constexpr uint64_t kSegmentBase = uint64_t{kProgramSegment} << 4;
// The end of mapped memory: the segment and the wrapped copy of its start.
constexpr uint64_t kMemoryEnd = kSegmentBase + 0x11000;
constexpr uint16_t kCarryFlag = 1;

// The state one run shares with the Unicorn hooks.
struct Machine {
  uc_engine* uc = nullptr;
  DosIo* io = nullptr;
  bool finished = false;
  RunResult result;
  // Set by the invalid-memory hook, used when emulation stops on it.
  bool memory_fault = false;
  uint64_t fault_address = 0;
  const char* fault_access = "";
  // Work charged against the instruction budget besides the instructions: a
  // DOS service adds what it costs (one instruction per byte it moves or
  // scans), and so does translating an instruction again (see
  // kRetranslationCost), so that the budget bounds the time and output of a
  // run whatever its instructions do.
  uint64_t charged = 0;
  // Instructions run so far.
  uint64_t executed = 0;
  uint64_t budget = kDefaultBudget;
  // The wall-clock limit, when the run has one.
  bool has_deadline = false;
  std::chrono::steady_clock::time_point deadline;
  unsigned seconds = 0;

  // The instruction check before translation: the linear span of the
  // instruction being translated (its later bytes are fetched on their own),
  // and the addresses found to hold no 8086 instruction right after one
  // that was translated; the emulator stops at each ("exits") instead of
  // translating them, since they may never be reached.
  uint64_t instruction_start = 1, instruction_end = 0;
  std::vector<uint64_t> exits;
  // How often an instruction has been translated at each offset from the
  // segment's start (its wrapped copy included), counted up to the number
  // that is free; translating it more often is charged.
  std::vector<uint8_t> translations = std::vector<uint8_t>(kMemoryEnd - kSegmentBase);

  // The stack pointer when last looked at, the end of the program's image
  // (100h + its size), the end of its heap as the library last told it
  // (INT 21h AH=FFh; 0 without a heap) and when to look again: a stack that
  // comes down into the image or the heap, or wraps below zero, has
  // overflowed.
  uint16_t last_sp = 0xFFFE;
  uint16_t image_end = 0x100;
  uint16_t heap_end = 0;
  uint64_t next_stack_check = 0;  // in instructions run
  // The program's drive and handles, and its disk transfer area (at first
  // PSP:80h) that find first/next fill.
  DosFiles* files = nullptr;
  uint16_t dta_segment = kProgramSegment;
  uint16_t dta_offset = 0x80;
};

inline uint16_t reg16(uc_engine* uc, int reg) {
  uint16_t value = 0;
  uc_reg_read(uc, reg, &value);
  return value;
}

inline void set_reg16(uc_engine* uc, int reg, uint16_t value) { uc_reg_write(uc, reg, &value); }

inline uint8_t byte_at(uc_engine* uc, uint16_t segment, uint16_t offset) {
  uint8_t value = 0;
  uc_mem_read(uc, (uint64_t{segment} << 4) + offset, &value, 1);
  return value;
}

// `value` in `digits` upper-case hexadecimal digits.
std::string hex(unsigned value, int digits);

// Ends the run with `outcome`; every outcome but kExited gets the message
// "`what` at CS:IP cccc:iiii".
void finish(Machine& m, RunOutcome outcome, uint16_t ip, const std::string& what);

// Charges `units` of DOS work to the budget; when that exhausts it, ends the
// run as timed out at the INT (`int_ip`) and returns false.
bool charge(Machine& m, uint64_t units, uint16_t int_ip);

// Ends the run as timed out by the instruction budget at `ip`.
void budget_exhausted(Machine& m, uint16_t ip);

// Ends the run as the program's own exit with status & 255.
void exit_program(Machine& m, int status);

// INT 21h: the DOS function in AH. `int_ip` is the address of the INT.
void dos_service(Machine& m, uint16_t int_ip);

}  // namespace runner
