// The emulated machine's state as the CPU hooks and the DOS services share
// it, and the register and memory helpers both use. Internal to the runner.
#pragma once

#include <unicorn/unicorn.h>

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "runner/machine/dos_memory.h"
#include "runner/machine/emulator.h"

namespace runner {

class DosFiles;

// The instruction budget and all that is charged against it: every
// instruction run (a REP string instruction once per repetition), and the
// other work that can take time or make output, in instructions' worth: a
// DOS service one per byte it moves or scans, translating an instruction
// again kRetranslationCost. The budget is spent when the two together pass
// the limit.
class Budget {
 public:
  explicit Budget(uint64_t limit) : limit_(limit) {}
  // Counts one instruction; false, counting nothing, when the budget has no
  // room for it.
  bool instruction() {
    if (++instructions_ + charged_ <= limit_) return true;
    --instructions_;
    return false;
  }
  // Charges `units` of other work; false, charging nothing, when the budget
  // has no room for them.
  bool charge(uint64_t units) {
    if (units > limit_ - instructions_ - charged_) return false;
    charged_ += units;
    return true;
  }
  uint64_t instructions() const { return instructions_; }
  uint64_t charged() const { return charged_; }
  uint64_t limit() const { return limit_; }

 private:
  uint64_t limit_;
  uint64_t instructions_ = 0;
  uint64_t charged_ = 0;
};

constexpr uint64_t kSegmentBase = uint64_t{kProgramSegment} << 4;
// The end of mapped memory: the segment and the wrapped copy of its start.
constexpr uint64_t kMemoryEnd = kSegmentBase + 0x11000;
constexpr uint16_t kCarryFlag = 1;
constexpr uint16_t kZeroFlag = 0x40;
// The environment block's segment (4 KiB mapped below the program's), and
// the paragraph past the program's memory.
constexpr uint16_t kEnvironmentSegment = kProgramSegment - 0x100;
constexpr uint16_t kMemoryTop = kProgramSegment + 0x1000;
constexpr size_t kEnvironmentSize = 0xFF0;  // bytes: the block less its header

// Standard input with one byte of look-ahead, so that a service can tell
// whether a byte is waiting without taking it.
class LookaheadIo : public DosIo {
 public:
  explicit LookaheadIo(DosIo& io) : io_(io) {}
  int read(uint8_t* buf, int n) override;
  bool write(int handle, const uint8_t* data, int n) override { return io_.write(handle, data, n); }
  bool flush() override { return io_.flush(); }
  // The byte standard input holds now, without taking it (it is read
  // ahead to see); -1 at its end or on an error.
  int peek();
  bool waiting() { return peek() >= 0; }

 private:
  DosIo& io_;
  int ahead_ = -1;
};

// The state one run shares with the Unicorn hooks.
struct Machine {
  uc_engine* uc = nullptr;
  LookaheadIo* input = nullptr;
  DosIo* io = nullptr;  // the same streams
  bool finished = false;
  RunResult result;
  // Set by the invalid-memory hook, used when emulation stops on it.
  bool memory_fault = false;
  uint64_t fault_address = 0;
  const char* fault_access = "";
  Budget budget{kDefaultBudget};
  // Beside the budget, which the same hook reads before every instruction:
  // the address of the instruction run last, and whether it is a REP
  // string instruction (-1: not yet known).
  uint64_t last_address = ~uint64_t{0};
  int last_is_rep = -1;
  bool profiling = false;  // counting into result.profile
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
  // The offsets whose instruction, when last translated, may set SP anew
  // (may_set_sp): the stack is looked at right after each, since SP can
  // then land anywhere, below the stack area too.
  std::vector<bool> sets_sp = std::vector<bool>(kMemoryEnd - kSegmentBase);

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

  // The memory blocks (48h, 49h, 4Ah): the environment's below the
  // program's segment and the program's, which holds all of its segment.
  DosMemory memory{kEnvironmentSegment - 1, kMemoryTop};
  // Interrupt vectors the program set (25h); those of INT 0, 23h and 24h
  // are called, the others only given back by 35h.
  std::array<uint32_t, 256> vectors{};
  std::bitset<256> vector_set;
  // A divide error the emulator stopped for, to be handed to the program's
  // handler with this return address.
  bool divide_pending = false;
  uint16_t divide_return = 0;
  bool ctrl_break = false;  // 33h
  uint16_t last_error = 0;  // 59h: the error the last failed service gave
  // One byte of standard input read ahead to tell whether a key is waiting
  // (0Bh, 06h, INT 16h AH=01h), -1 for none.
  int waiting = -1;
  // Services not provided: each is named on standard error once, or ends
  // the run when `strict`.
  bool strict = false;
  std::set<uint32_t> reported;
  const char* tool = "vek86";
  uc_err emulator_error = UC_ERR_OK;  // the first call the emulator refused
};

// Whether the program has its own handler for INT `number`, and calls it as
// the CPU would: FLAGS, CS and `return_ip` pushed, IF and TF cleared.
bool program_handles(const Machine& m, uint8_t number);
void call_handler(Machine& m, uint8_t number, uint16_t return_ip);

// A service that is not provided: the answer DOS gives for an unknown
// function (carry set, AX = 1) and a line on standard error the first time,
// or under `strict` the end of the run (124).
void unknown_service(Machine& m, uint8_t interrupt, int function, uint16_t int_ip);

// BIOS services: INT 10h (video), INT 16h (keyboard), INT 1Ah (clock).
void bios_service(Machine& m, uint8_t interrupt, uint16_t int_ip);

// The emulator's registers and memory through checked calls: a call the
// emulator refuses stops the emulation and is kept in `emulator_error`,
// which ends the run as a CPU fault (the value read is then 0).
void emulator_refused(Machine& m, uc_err err);
uint16_t reg16(Machine& m, int reg);
uint8_t reg8(Machine& m, int reg);
void set_reg16(Machine& m, int reg, uint16_t value);
void set_reg8(Machine& m, int reg, uint8_t value);
// The byte at segment:offset, or -1 when no memory is mapped there.
int byte_at(Machine& m, uint16_t segment, uint16_t offset);
// Stops the emulation at the next instruction.
void stop_emulation(Machine& m);

// Sets or clears one bit of FLAGS.
void set_flag(Machine& m, uint16_t flag, bool on);

// Copies emulated memory out or in; false, with the run ended as a fault of
// the emulator, when the emulator refuses.
bool read_memory(Machine& m, uint64_t address, void* data, size_t size, uint16_t ip);
bool write_memory(Machine& m, uint64_t address, const void* data, size_t size, uint16_t ip);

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

// Ends the run as timed out while the program waited for input.
void input_timed_out(Machine& m, uint16_t int_ip);

// Writes the program's output to handle 1 or 2, charged by its length; a
// failed write ends the run (113), since the output is what the program is
// run for. False when the run has ended.
void output_failed(Machine& m, int handle, uint16_t int_ip);
bool write_output(Machine& m, int handle, const uint8_t* data, size_t count, uint16_t int_ip);

// Ends the run as the program's own exit with status & 255.
void exit_program(Machine& m, int status);

// INT 21h: the DOS function in AH. `int_ip` is the address of the INT.
void dos_service(Machine& m, uint16_t int_ip);

}  // namespace runner
