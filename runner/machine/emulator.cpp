#include "runner/machine/emulator.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runner/machine/decoder.h"
#include "runner/machine/dos_files.h"
#include "runner/machine/machine.h"

// The CPU emulator library loses a block of its own bookkeeping whenever a
// program writes over code it has translated (the allocation is made in
// tb_invalidate_phys_page_fast and never freed). In a build with the leak
// checker, every program that runs the emulator tells it to pass over what
// that library allocates, and over nothing else.
#if defined(__SANITIZE_ADDRESS__)
#define VEK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_LEAK_CHECKED 1
#endif
#endif
#ifdef VEK_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libunicorn.so\n"; }
// A leak passed over is no finding: the checker's table of the suppressions
// it used would only be mixed into the programs' own standard error.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace runner {

int exit_status(const RunResult& result) {
  switch (result.outcome) {
    case RunOutcome::kExited:
      return result.status;
    case RunOutcome::kTimedOut:
      return kStatusTimedOut;
    case RunOutcome::kDivideError:
      return kStatusDivideError;
    case RunOutcome::kBadMemory:
      return kStatusBadMemory;
    case RunOutcome::kUnknownInterrupt:
      return kStatusUnknownInterrupt;
    case RunOutcome::kCpuFault:
      return kStatusCpuFault;
    case RunOutcome::kHalted:
      return kStatusHalted;
    case RunOutcome::kStackOverflow:
      return kStatusStackOverflow;
    case RunOutcome::kOutputFailed:
      return kStatusOutputFailed;
    case RunOutcome::kLoadError:
      break;
  }
  return kStatusUsage;
}

namespace {

// A division that fails: the program's own INT 0 handler is called, with
// the instruction after the division to return to, as on the 8086;
// without one the run ends.
void divide_error(Machine& m, uint16_t ip, const std::string& what) {
  if (!program_handles(m, 0)) {
    finish(m, RunOutcome::kDivideError, ip, what);
    return;
  }
  uint8_t bytes[2 * kMaxInstructionLength] = {};
  uint16_t cs = reg16(m, UC_X86_REG_CS);
  uint64_t at = (uint64_t{cs} << 4) + ip;
  if (!read_memory(m, at, bytes, std::min<uint64_t>(sizeof bytes, kMemoryEnd - at), ip)) return;
  call_handler(m, 0, static_cast<uint16_t>(ip + instruction_length(bytes)));
}

// Software interrupts arrive with IP past the INT instruction; CPU
// exceptions with IP at the faulting instruction.
void on_interrupt(uc_engine*, uint32_t number, void* user) {
  Machine& m = *static_cast<Machine*>(user);
  if (m.finished) return;
  uint16_t cs = reg16(m, UC_X86_REG_CS);
  uint16_t ip = reg16(m, UC_X86_REG_IP);
  bool int_instruction = byte_at(m, cs, static_cast<uint16_t>(ip - 2)) == 0xCD &&
                         byte_at(m, cs, static_cast<uint16_t>(ip - 1)) == static_cast<int>(number);
  if (number == 0) {
    int opcode = byte_at(m, cs, ip);
    int reg_field = (byte_at(m, cs, static_cast<uint16_t>(ip + 1)) >> 3) & 7;
    if (((opcode == 0xF6 || opcode == 0xF7) && (reg_field == 6 || reg_field == 7)) ||
        opcode == 0xD4) {  // DIV, IDIV, AAM
      divide_error(m, ip, "divide error");
      return;
    }
  }
  if (int_instruction) {
    uint16_t int_ip = static_cast<uint16_t>(ip - 2);
    if (program_handles(m, static_cast<uint8_t>(number))) {
      call_handler(m, static_cast<uint8_t>(number), ip);
    } else if (number == 0x20) {
      exit_program(m, 0);
    } else if (number == 0x21) {
      dos_service(m, int_ip);
    } else if (number == 0x10 || number == 0x16 || number == 0x1A) {
      bios_service(m, static_cast<uint8_t>(number), int_ip);
    } else if (number == 0x23) {
      exit_program(m, 0);  // DOS's own Ctrl-C handler ends the program
    } else if (number == 0x24) {
      // DOS's own critical-error handler, answered "Fail" (AL = 3).
      set_reg16(m, UC_X86_REG_AX, static_cast<uint16_t>((reg16(m, UC_X86_REG_AX) & 0xFF00) | 3));
    } else {
      unknown_service(m, static_cast<uint8_t>(number), -1, int_ip);
    }
    return;
  }
  if (number == 3 || number == 4) {  // INT3 / INTO: one-byte traps
    finish(m, RunOutcome::kUnknownInterrupt, static_cast<uint16_t>(ip - 1),
           "unknown interrupt INT " + hex(number, 2) + "h");
    return;
  }
  finish(m, RunOutcome::kCpuFault, ip, "CPU exception " + std::to_string(number));
}

// What translating an instruction once more costs the budget. The emulator
// translates code once and runs it many times; but a program that writes
// into the code it runs has it translated again and again, each time about
// 1,000 times slower than running it (4.6 us against 6 ns), which an
// instruction budget alone would not bound: stores into the running code
// page ran 100,000 instructions in 5.6 s. An instruction is also translated
// again, a few times in all, when jumps land inside a block already
// translated; so the first kFreeTranslations translations of each address
// are free, and a program that leaves its code alone pays nothing.
constexpr uint64_t kRetranslationCost = 1000;
constexpr uint8_t kFreeTranslations = 4;

// What handing the list of exits to the emulator costs the budget, per exit
// in the list: the emulator takes the whole list anew each time (71 ns an
// exit, some 12 instructions' worth), and a program can keep adding exits
// (a RET followed by bytes that are no instruction, 15,000 times: 8 s
// under a budget of 120,000 instructions), so the work grows as the square
// of their number. A program that adds a few pays next to nothing.
constexpr uint64_t kExitCost = 12;

// Hands the exits to the emulator, charged as above; false when that
// spends the budget or the emulator refuses (the run has then ended).
bool hand_over_exits(Machine& m, uint16_t ip) {
  if (!charge(m, kExitCost * m.exits.size(), ip)) return false;
  if (uc_ctl_set_exits(m.uc, m.exits.data(), m.exits.size()) == UC_ERR_OK) return true;
  finish(m, RunOutcome::kCpuFault, ip, "the CPU emulator refused its list of exits");
  return false;
}

// The memory is mapped without execute permission, so the emulator reports
// every byte it fetches to translate, in order, before it decodes it: the
// first fetch outside the instruction last checked starts the next one.
// An instruction that is not the first of its block is checked ahead, when
// the one before it is, and made an exit: the emulator then stops in front
// of it, reached or not, without translating it. The first of a block is
// about to run, so a bad one ends the run at once.
bool on_translate(uc_engine* uc, uc_mem_type, uint64_t address, int, int64_t, void* user) {
  Machine& m = *static_cast<Machine*>(user);
  if (m.finished) return false;
  if (address >= m.instruction_start && address < m.instruction_end) return true;
  if (address < kSegmentBase) {  // code in the environment's block
    m.memory_fault = true;
    m.fault_address = address;
    m.fault_access = "fetch";
    stop_emulation(m);
    return false;
  }
  uint8_t bytes[2 * kMaxInstructionLength] = {};
  if (uc_err err =
          uc_mem_read(uc, address, bytes, std::min<uint64_t>(sizeof bytes, kMemoryEnd - address))) {
    emulator_refused(m, err);
    return false;
  }
  size_t length = instruction_length(bytes);
  if (length == 0) {
    uint16_t cs = reg16(m, UC_X86_REG_CS);
    finish(m, RunOutcome::kCpuFault, static_cast<uint16_t>(address - (uint64_t{cs} << 4)),
           "invalid instruction");
    return false;
  }
  uint8_t& translations = m.translations[address - kSegmentBase];
  if (translations < kFreeTranslations) {
    ++translations;
  } else {
    uint16_t cs = reg16(m, UC_X86_REG_CS);
    if (!charge(m, kRetranslationCost, static_cast<uint16_t>(address - (uint64_t{cs} << 4)))) {
      return false;
    }
  }
  m.instruction_start = address;
  m.instruction_end = address + length;
  m.sets_sp[address - kSegmentBase] = may_set_sp(bytes);
  if (instruction_length(bytes + length) == 0 &&
      std::find(m.exits.begin(), m.exits.end(), m.instruction_end) == m.exits.end()) {
    m.exits.push_back(m.instruction_end);
    uint16_t cs = reg16(m, UC_X86_REG_CS);
    if (!hand_over_exits(m, static_cast<uint16_t>(address - (uint64_t{cs} << 4)))) return false;
  }
  return true;
}

// A stack that comes down into the image or the heap, or wraps below zero,
// has overflowed. It is looked at every kStackCheckInterval instructions
// while it is far from either, and before every instruction once it is
// closer than that many instructions can bring it: a runaway recursion is
// then stopped by the first push into the image or the heap, before it runs
// over the code or a block.
constexpr uint64_t kStackCheckInterval = 64;
// The most one instruction moves SP down: INT pushes flags, CS and IP.
constexpr uint16_t kMostPushed = 6;

constexpr uint16_t kPspSize = 0x100;  // the program segment prefix, below the image

void check_stack(Machine& m) {
  if (reg16(m, UC_X86_REG_SS) != kProgramSegment) return;
  uint16_t sp = reg16(m, UC_X86_REG_SP);
  uint16_t down = static_cast<uint16_t>(m.last_sp - sp);
  // A step down of less than half the segment is the stack growing; more is
  // a pop past the top or SP set anew.
  bool grew = down != 0 && down < 0x8000;
  bool heap = m.heap_end > m.image_end;
  uint16_t floor = heap ? m.heap_end : m.image_end;
  // The stack area lies above the program (or its heap): a stack set below
  // it, in the program segment prefix, overflows with its first push there
  // as one that grows down into it does.
  bool into_psp = sp < kPspSize;
  if (grew && (sp > m.last_sp || into_psp || (m.last_sp >= floor && sp < floor))) {
    finish(m, RunOutcome::kStackOverflow, reg16(m, UC_X86_REG_IP),
           "stack overflow (SP " + hex(m.last_sp, 4) + "h -> " + hex(sp, 4) +
               (sp > m.last_sp ? "h, wrapped below zero)"
                : into_psp     ? "h, into the program segment prefix)"
                               : std::string("h, into the ") + (heap ? "heap" : "program") +
                                 " ending at " + hex(floor, 4) + "h)"));
    return;
  }
  m.last_sp = sp;
  uint16_t room = sp >= floor ? static_cast<uint16_t>(sp - floor) : sp;
  bool near = room < kStackCheckInterval * kMostPushed;
  m.next_stack_check = m.budget.instructions() + (near ? 1 : kStackCheckInterval);
}

// Whether the instruction at `address` is a string instruction with a REP
// prefix (segment prefixes may stand before or after it).
bool is_rep_string(uc_engine* uc, uint64_t address) {
  uint8_t bytes[4] = {};
  if (uc_mem_read(uc, address, bytes, sizeof bytes) != UC_ERR_OK) return false;
  bool rep = false;
  for (uint8_t b : bytes) {
    if (b == 0xF2 || b == 0xF3) {
      rep = true;
    } else if (b != 0x26 && b != 0x2E && b != 0x36 && b != 0x3E) {
      return rep && ((b >= 0xA4 && b <= 0xA7) || (b >= 0xAA && b <= 0xAF));
    }
  }
  return false;
}

// Under -p: the instruction just counted, at its address (the wrapped copy
// of the segment's start counts as the start).
__attribute__((noinline)) void count_at(Machine& m, uint64_t address) {
  if (address < kSegmentBase) {
    ++m.result.profile_outside;
  } else {
    ++m.result.profile[(address - kSegmentBase) & 0xFFFF];
  }
}

// The same address twice in a row: whether it is a REP string instruction
// come back to find CX at zero (kept out of the hook's common path).
__attribute__((noinline)) bool repetition_done(Machine& m, uc_engine* uc, uint64_t address) {
  if (m.last_is_rep < 0) m.last_is_rep = is_rep_string(uc, address);
  return m.last_is_rep && reg16(m, UC_X86_REG_CX) == 0;
}

// Runs before every instruction (the profiled kind under -p, so that the
// common one tests nothing for it): counts it against the budget, watches
// the stack.
template <bool kProfiled>
void on_instruction(uc_engine* uc, uint64_t address, uint32_t, void* user) {
  Machine& m = *static_cast<Machine*>(user);
  // Translation happens only between blocks, so the next fetch after an
  // instruction has run starts a new block, even at the address that
  // follows the last instruction translated.
  m.instruction_end = 0;
  if (m.finished) return;
  // The emulator runs a REP string instruction once per repetition, then
  // once more to find CX at zero: that last look is no repetition.
  // Whether the instruction is one is looked at once per address in a row,
  // so that a loop on one instruction (LOOP $) pays for no look.
  if (__builtin_expect(address != m.last_address, 1)) {
    m.last_address = address;
    m.last_is_rep = -1;
  } else if (repetition_done(m, uc, address)) {
    return;
  }
  if (__builtin_expect(!m.budget.instruction(), 0)) {
    budget_exhausted(m, reg16(m, UC_X86_REG_IP));
    return;
  }
  if (m.budget.instructions() >= m.next_stack_check) check_stack(m);
  // After an instruction that may set SP, the stack is looked at before the
  // next one runs.
  if (address >= kSegmentBase && address < kMemoryEnd && m.sets_sp[address - kSegmentBase]) {
    m.next_stack_check = m.budget.instructions() + 1;
  }
  if (kProfiled) count_at(m, address);
}

// The machine has no devices on its ports: IN reads all ones, as a port
// nothing answers on reads on a PC, and OUT is ignored.
uint32_t on_port_in(uc_engine*, uint32_t, int size, void*) {
  return size == 1 ? 0xFF : size == 2 ? 0xFFFF : 0xFFFFFFFF;
}

void on_port_out(uc_engine*, uint32_t, int, uint32_t, void*) {}

bool on_bad_memory(uc_engine*, uc_mem_type type, uint64_t address, int, int64_t, void* user) {
  Machine& m = *static_cast<Machine*>(user);
  m.memory_fault = true;
  m.fault_address = address;
  m.fault_access = type == UC_MEM_WRITE_UNMAPPED   ? "write"
                   : type == UC_MEM_FETCH_UNMAPPED ? "fetch"
                                                   : "read";
  return false;
}

// Where the emulated CPU (a later x86 in real mode) and the 8086 part ways,
// for the register forms of two instructions the templates use:
// - IDIV: the 8086 raises a divide error for the quotient -32768 (-128 for
//   a byte divide), which later CPUs deliver; so -32768 / 1 traps.
// - Shifts by CL: the 8086 uses the whole count, later CPUs only its low 5
//   bits; the results differ for counts of 32 and more (1 << 32 is 0).
// The image is scanned for these instruction bytes and a code hook placed on
// each; a hook only runs when an instruction really starts there.
const int kReg16[] = {UC_X86_REG_AX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_BX,
                      UC_X86_REG_SP, UC_X86_REG_BP, UC_X86_REG_SI, UC_X86_REG_DI};
const int kReg8[] = {UC_X86_REG_AL, UC_X86_REG_CL, UC_X86_REG_DL, UC_X86_REG_BL,
                     UC_X86_REG_AH, UC_X86_REG_CH, UC_X86_REG_DH, UC_X86_REG_BH};

bool is_8086_quirk(uint8_t opcode, uint8_t modrm) {
  if ((modrm >> 6) != 3) return false;  // register operands only
  int op = (modrm >> 3) & 7;
  if (opcode == 0xF6 || opcode == 0xF7) return op == 7;             // IDIV
  if (opcode == 0xD2 || opcode == 0xD3) return op >= 4 && op <= 7;  // SHL SHR SAL SAR by CL
  return false;
}

void on_8086_quirk(uc_engine* uc, uint64_t address, uint32_t, void* user) {
  Machine& m = *static_cast<Machine*>(user);
  uint8_t bytes[2] = {0, 0};
  if (uc_err err = uc_mem_read(uc, address, bytes, 2)) {
    emulator_refused(m, err);
    return;
  }
  bool word = bytes[0] & 1;
  int op = (bytes[1] >> 3) & 7;
  int rm = bytes[1] & 7;
  uint16_t ip = reg16(m, UC_X86_REG_IP);
  if (bytes[0] == 0xF6 || bytes[0] == 0xF7) {
    int32_t dividend, divisor;
    if (word) {
      dividend =
          static_cast<int32_t>((uint32_t{reg16(m, UC_X86_REG_DX)} << 16) | reg16(m, UC_X86_REG_AX));
      divisor = static_cast<int16_t>(reg16(m, kReg16[rm]));
    } else {
      dividend = static_cast<int16_t>(reg16(m, UC_X86_REG_AX));
      divisor = static_cast<int8_t>(reg8(m, kReg8[rm]));
    }
    int32_t most_negative = word ? -32768 : -128;
    if (divisor != 0 && !(divisor == -1 && dividend == INT32_MIN) &&
        dividend / divisor == most_negative) {
      if (program_handles(m, 0)) {
        // Redirected from inside an instruction hook, the emulator would
        // run on from stale state; it stops in front of the IDIV instead.
        m.divide_pending = true;
        m.divide_return = static_cast<uint16_t>(ip + 2);
        stop_emulation(m);
        return;
      }
      divide_error(m, ip, "divide error (8086: quotient " + std::to_string(most_negative) + ")");
    }
    return;
  }
  if (reg8(m, UC_X86_REG_CL) < 32) return;  // both CPUs agree
  uint32_t mask = word ? 0xFFFF : 0xFF;
  uint32_t sign = word ? 0x8000 : 0x80;
  uint32_t value = word ? reg16(m, kReg16[rm]) : reg8(m, kReg8[rm]);
  // A count beyond the width shifts everything out: zero, or the sign for SAR.
  bool sign_fill = op == 7 && (value & sign);
  uint32_t result = sign_fill ? mask : 0;
  if (word) {
    set_reg16(m, kReg16[rm], static_cast<uint16_t>(result));
  } else {
    uint8_t r = static_cast<uint8_t>(result);
    set_reg8(m, kReg8[rm], r);
  }
  constexpr uint16_t kParity = 0x0004, kZero = 0x0040, kSign = 0x0080;
  uint16_t flags = reg16(m, UC_X86_REG_FLAGS) & ~(kCarryFlag | kParity | kZero | kSign);
  flags |= kParity | (sign_fill ? (kCarryFlag | kSign) : kZero);
  set_reg16(m, UC_X86_REG_FLAGS, flags);
  set_reg16(m, UC_X86_REG_IP, static_cast<uint16_t>(ip + 2));  // skip the shift
}

}  // namespace

namespace {

// Whatever stopped the emulator without ending the run itself.
void explain_stop(Machine& m, uc_err err) {
  uint16_t cs = reg16(m, UC_X86_REG_CS);
  uint16_t ip = reg16(m, UC_X86_REG_IP);
  if (m.memory_fault) {
    char where[32];
    std::snprintf(where, sizeof where, "%05llXh", static_cast<unsigned long long>(m.fault_address));
    finish(m, RunOutcome::kBadMemory, ip,
           std::string("bad memory access (") + m.fault_access + " at linear " + where + ")");
  } else if (err == UC_ERR_INSN_INVALID) {
    finish(m, RunOutcome::kCpuFault, ip, "invalid instruction");
  } else if (err != UC_ERR_OK) {
    finish(m, RunOutcome::kCpuFault, ip, std::string("CPU fault (") + uc_strerror(err) + ")");
  } else if (m.has_deadline && std::chrono::steady_clock::now() >= m.deadline) {
    finish(m, RunOutcome::kTimedOut, ip, "timed out after " + std::to_string(m.seconds) + " s");
  } else if (byte_at(m, cs, static_cast<uint16_t>(ip - 1)) == 0xF4) {
    finish(m, RunOutcome::kHalted, static_cast<uint16_t>(ip - 1), "halted");
  } else {
    finish(m, RunOutcome::kCpuFault, ip, "stopped");
  }
}

// The linear address CS:IP, in the segment or in its wrapped-around copy.
uint64_t code_address(Machine& m) {
  uint64_t address = (uint64_t{reg16(m, UC_X86_REG_CS)} << 4) + reg16(m, UC_X86_REG_IP);
  uint32_t eip = 0;
  if (uc_err err = uc_reg_read(m.uc, UC_X86_REG_EIP, &eip)) emulator_refused(m, err);
  return address + (eip & 0x10000);
}

}  // namespace

// The DOS environment block: COMSPEC and PATH as DOSBox sets them (its
// shell on drive Z:), so that a program reading them runs alike on both,
// and the variables asked for; each "NAME=VALUE" and a zero, a zero after
// the last, then a word 1 and the program's name, as DOS 3 lays it out.
bool environment_block(const RunOptions& options, std::string* block, std::string* error) {
  std::vector<std::string> variables = {"COMSPEC=Z:\\COMMAND.COM", "PATH=Z:\\"};
  for (const std::string& variable : options.environment) {
    size_t equals = variable.find('=');
    if (equals == 0 || equals == std::string::npos || variable.find('\0') != std::string::npos) {
      *error = "environment variable must be NAME=VALUE: " + variable;
      return false;
    }
    // A later definition of a name replaces the earlier one.
    std::string name = variable.substr(0, equals + 1);
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    variables.erase(
        std::remove_if(variables.begin(), variables.end(),
                       [&](const std::string& v) { return v.compare(0, name.size(), name) == 0; }),
        variables.end());
    variables.push_back(name + variable.substr(equals + 1));
  }
  block->clear();
  for (const std::string& variable : variables) *block += variable + '\0';
  *block += '\0';
  // A DOS path holds at most 67 characters: a longer name is cut.
  *block += std::string("\x01\0", 2) + "C:\\" + options.program_name.substr(0, 64) + '\0';
  if (block->size() > kEnvironmentSize) {
    *error = "environment too large (at most " + std::to_string(kEnvironmentSize) + " bytes)";
    return false;
  }
  return true;
}

RunResult run_com(const std::vector<uint8_t>& image, const RunOptions& options, DosIo& io) {
  RunResult load_error;
  load_error.outcome = RunOutcome::kLoadError;
  if (image.size() > kMaxImageSize) {
    load_error.message = "program too large (" + std::to_string(image.size()) + " bytes; at most " +
                         std::to_string(kMaxImageSize) + ")";
    return load_error;
  }
  if (options.tail.size() > kMaxTail) {
    load_error.message = "command tail too long (at most " + std::to_string(kMaxTail) + " bytes)";
    return load_error;
  }
  std::string environment;
  if (!environment_block(options, &environment, &load_error.message)) return load_error;
  Machine m;
  LookaheadIo input(io);
  m.input = &input;
  m.io = &input;
  m.budget = Budget(options.budget);
  m.strict = options.strict;
  m.profiling = options.profile;
  if (m.profiling) m.result.profile.assign(0x10000, 0);
  m.tool = options.tool;
  m.image_end = static_cast<uint16_t>(0x100 + image.size());
  if (options.seconds > 0) {
    m.has_deadline = true;
    m.seconds = options.seconds;
    const auto started = options.started != std::chrono::steady_clock::time_point{}
                             ? options.started
                             : std::chrono::steady_clock::now();
    m.deadline = started + std::chrono::seconds(options.seconds);
    io.set_deadline(m.deadline);
  }
  DosFiles files(input);
  if (!files.open_root(options.root, &load_error.message)) return load_error;
  DriveLimits limits;
  limits.file_size = options.file_size_limit;
  limits.written = options.write_limit;
  limits.linked_files = options.linked_files;
  limits.tool = options.tool;
  files.set_limits(limits);
  m.files = &files;
  m.memory.claim(kEnvironmentSegment, static_cast<uint16_t>(kEnvironmentSize / 16));
  m.memory.claim(kProgramSegment, kMemoryTop - kProgramSegment);
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &m.uc) != UC_ERR_OK) {
    load_error.message = "cannot start the CPU emulator";
    return load_error;
  }
  std::unique_ptr<uc_engine, decltype(&uc_close)> engine(m.uc, &uc_close);
  // One host block is the segment and, again, the wrap-around copy of its
  // start. Without execute permission, every fetch reaches on_translate.
  // The environment's block lies below it.
  std::unique_ptr<uint8_t, decltype(&std::free)> block(
      static_cast<uint8_t*>(std::aligned_alloc(4096, 0x10000)), &std::free);
  std::unique_ptr<uint8_t, decltype(&std::free)> environment_memory(
      static_cast<uint8_t*>(std::aligned_alloc(4096, 0x1000)), &std::free);
  uint8_t* memory = block.get();
  std::memset(memory, 0, 0x10000);
  std::memset(environment_memory.get(), 0, 0x1000);
  std::memcpy(environment_memory.get(), environment.data(), environment.size());
  const uint64_t environment_base = uint64_t{kEnvironmentSegment} << 4;
  if (uc_mem_map_ptr(m.uc, kSegmentBase, 0x10000, UC_PROT_READ | UC_PROT_WRITE, memory) ||
      uc_mem_map_ptr(m.uc, kSegmentBase + 0x10000, kMemoryEnd - kSegmentBase - 0x10000,
                     UC_PROT_READ | UC_PROT_WRITE, memory) ||
      uc_mem_map_ptr(m.uc, environment_base, 0x1000, UC_PROT_READ | UC_PROT_WRITE,
                     environment_memory.get())) {
    load_error.message = "cannot map the emulated memory";
    return load_error;
  }

  // The PSP: INT 20h at offset 0 (where a RET with the initial stack goes),
  // the end of the program's memory at 2, the environment's segment at 2Ch,
  // the command tail at 80h ended by a CR.
  memory[0] = 0xCD;
  memory[1] = 0x20;
  memory[2] = kMemoryTop & 0xFF;
  memory[3] = kMemoryTop >> 8;
  memory[0x2C] = kEnvironmentSegment & 0xFF;
  memory[0x2D] = kEnvironmentSegment >> 8;
  memory[0x80] = static_cast<uint8_t>(options.tail.size());
  std::memcpy(&memory[0x81], options.tail.data(), options.tail.size());
  memory[0x81 + options.tail.size()] = 0x0D;
  if (!image.empty()) std::memcpy(&memory[0x100], image.data(), image.size());

  bool ready = true;
  for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) {
    ready = ready && uc_reg_write(m.uc, reg, &kProgramSegment) == UC_ERR_OK;
  }
  const uint16_t sp = 0xFFFE, cx = 0x00FF;
  ready = ready && uc_reg_write(m.uc, UC_X86_REG_SP, &sp) == UC_ERR_OK &&
          uc_reg_write(m.uc, UC_X86_REG_CX, &cx) == UC_ERR_OK;

  uc_hook interrupt_hook, memory_hook, translate_hook, instruction_hook, in_hook, out_hook;
  ready = ready &&
          uc_hook_add(m.uc, &in_hook, UC_HOOK_INSN, reinterpret_cast<void*>(on_port_in), &m, 1, 0,
                      UC_X86_INS_IN) == UC_ERR_OK &&
          uc_hook_add(m.uc, &out_hook, UC_HOOK_INSN, reinterpret_cast<void*>(on_port_out), &m, 1, 0,
                      UC_X86_INS_OUT) == UC_ERR_OK;
  ready = ready &&
          uc_hook_add(m.uc, &interrupt_hook, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt),
                      &m, 1, 0) == UC_ERR_OK &&
          uc_hook_add(m.uc, &memory_hook, UC_HOOK_MEM_UNMAPPED,
                      reinterpret_cast<void*>(on_bad_memory), &m, 1, 0) == UC_ERR_OK &&
          uc_hook_add(m.uc, &translate_hook, UC_HOOK_MEM_FETCH_PROT,
                      reinterpret_cast<void*>(on_translate), &m, 1, 0) == UC_ERR_OK &&
          uc_hook_add(m.uc, &instruction_hook, UC_HOOK_CODE,
                      m.profiling ? reinterpret_cast<void*>(on_instruction<true>)
                                  : reinterpret_cast<void*>(on_instruction<false>),
                      &m, 1, 0) == UC_ERR_OK;

  for (size_t i = 0; ready && i + 1 < image.size(); ++i) {
    if (!is_8086_quirk(image[i], image[i + 1])) continue;
    uint64_t address = kSegmentBase + 0x100 + i;
    uc_hook hook;
    ready = uc_hook_add(m.uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_8086_quirk), &m,
                        address, address) == UC_ERR_OK;
  }
  if (!ready) {
    load_error.message = "cannot set up the CPU emulator";
    return load_error;
  }

  // The exits stand in for the end address; the first is never reached.
  m.exits.push_back(~uint64_t{0});
  if (uc_ctl_exits_enable(m.uc) || uc_ctl_set_exits(m.uc, m.exits.data(), m.exits.size())) {
    load_error.message = "cannot set up the CPU emulator";
    return load_error;
  }
  uint64_t start = kSegmentBase + 0x100;
  while (!m.finished) {
    uint64_t timeout = 0;  // microseconds, 0 for none
    if (m.has_deadline) {
      auto left = std::chrono::duration_cast<std::chrono::microseconds>(
          m.deadline - std::chrono::steady_clock::now());
      timeout = static_cast<uint64_t>(std::max<int64_t>(left.count(), 1));
    }
    uc_err err = uc_emu_start(m.uc, start, 0, timeout, 0);
    if (m.emulator_error != UC_ERR_OK) {
      // A call the emulator refused outweighs whatever it led to.
      m.finished = false;
      finish(m, RunOutcome::kCpuFault, reg16(m, UC_X86_REG_IP),
             std::string("CPU emulator error (") + uc_strerror(m.emulator_error) + ")");
      break;
    }
    if (m.finished) break;
    if (m.divide_pending) {
      // The 8086's divide error that a later CPU does not raise: the
      // program's handler is called from here, outside the emulation.
      m.divide_pending = false;
      call_handler(m, 0, m.divide_return);
      start = code_address(m);
      continue;
    }
    uint64_t at = code_address(m);
    auto exit = std::find(m.exits.begin(), m.exits.end(), at);
    if (err == UC_ERR_OK && exit != m.exits.end() && !m.memory_fault) {
      uint8_t bytes[kMaxInstructionLength] = {};
      if (!read_memory(m, at, bytes, std::min<uint64_t>(sizeof bytes, kMemoryEnd - at),
                       reg16(m, UC_X86_REG_IP))) {
        break;
      }
      if (instruction_length(bytes) == 0) {
        finish(m, RunOutcome::kCpuFault, reg16(m, UC_X86_REG_IP), "invalid instruction");
        break;
      }
      // The program has since written an instruction there: go on.
      m.exits.erase(exit);
      if (!hand_over_exits(m, reg16(m, UC_X86_REG_IP))) break;
      // The block translated at an exit only stops the emulator; drop it.
      // (Dropping every block instead costs the emulator a pass over its
      // whole code buffer, 0.1 to 0.5 s each time.)
      if (uc_err removed = uc_ctl_remove_cache(m.uc, at, at + 1)) {
        emulator_refused(m, removed);
        continue;
      }
      start = at;
      continue;
    }
    explain_stop(m, err);
  }
  if (!io.flush() && m.result.outcome == RunOutcome::kExited) {
    m.result.outcome = RunOutcome::kOutputFailed;
    m.result.message = "cannot write the program's output";
  }
  m.result.instructions = m.budget.instructions();
  m.result.charged = m.budget.charged();
  return m.result;
}

}  // namespace runner
