#include "runner/machine/emulator.h"

#include <poll.h>
#include <unicorn/unicorn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/write_all.h"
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
#endif

namespace runner {

int MemoryIo::read(uint8_t* buf, int n) {
  size_t count = std::min(static_cast<size_t>(n), input_.size() - position_);
  std::memcpy(buf, input_.data() + position_, count);
  position_ += count;
  return static_cast<int>(count);
}

bool MemoryIo::write(int handle, const uint8_t* data, int n) {
  (handle == 2 ? err_ : out_).append(reinterpret_cast<const char*>(data), n);
  return true;
}

void HostIo::set_deadline(std::chrono::steady_clock::time_point deadline) {
  has_deadline_ = true;
  deadline_ = deadline;
}

int HostIo::read(uint8_t* buf, int n) {
  flush();
  while (true) {
    if (has_deadline_) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline_ - std::chrono::steady_clock::now());
      pollfd input = {0, POLLIN, 0};
      int ready = left.count() <= 0 ? 0 : ::poll(&input, 1, static_cast<int>(left.count()) + 1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return kReadTimedOut;
    }
    ssize_t got = ::read(0, buf, static_cast<size_t>(n));
    if (got < 0 && errno == EINTR) continue;
    return got < 0 ? -1 : static_cast<int>(got);
  }
}

bool HostIo::write(int handle, const uint8_t* data, int n) {
  const char* bytes = reinterpret_cast<const char*>(data);
  size_t size = static_cast<size_t>(n);
  if (handle == 2) {
    if (!flush()) return false;
    return dos::write_all(2, bytes, size);
  }
  if (static_cast<size_t>(used_) + size > kBufferSize && !flush()) return false;
  if (size >= kBufferSize) {
    if (!dos::write_all(1, bytes, size)) failed_ = true;
    return !failed_;
  }
  std::memcpy(pending_ + used_, bytes, size);
  used_ = static_cast<sig_atomic_t>(used_ + size);
  return !failed_;
}

bool HostIo::flush() {
  while (written_ < used_ && !failed_) {
    ssize_t done = ::write(1, pending_ + written_, static_cast<size_t>(used_ - written_));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) failed_ = true;
    if (done > 0) written_ = static_cast<sig_atomic_t>(written_ + done);
  }
  used_ = 0;
  written_ = 0;
  return !failed_;
}

// A write interrupted by the signal may have put out some of its bytes
// already, which are then written a second time; the window is one system
// call wide. The handler must end the process even when nobody reads the
// output: the signal may have come to stop a run blocked on a full pipe, so
// each piece waits at most kSignalWriteWait for room, and a piece no larger
// than PIPE_BUF never blocks once poll has seen room.
void HostIo::flush_from_signal() {
  constexpr int kSignalWriteWait = 200;  // milliseconds
  sig_atomic_t from = written_, to = used_;
  while (from < to) {
    struct pollfd out = {1, POLLOUT, 0};
    if (::poll(&out, 1, kSignalWriteWait) != 1 || !(out.revents & POLLOUT)) break;
    size_t piece = std::min(static_cast<size_t>(to - from), static_cast<size_t>(PIPE_BUF));
    ssize_t done = ::write(1, pending_ + from, piece);
    if (done <= 0) break;
    from = static_cast<sig_atomic_t>(from + done);
  }
  written_ = from;
}

namespace {

// The one HostIo whose output the signal handler saves, and the actions the
// handler replaced. A handler has no way to reach state but through statics.
HostIo* volatile g_signal_io = nullptr;
const int kOutputSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];

void save_output_and_pass_on(int signal_number, siginfo_t* info, void* context) {
  if (HostIo* io = g_signal_io) io->flush_from_signal();
  for (size_t i = 0; i < 3; ++i) {
    if (kOutputSignals[i] != signal_number) continue;
    const struct sigaction& previous = g_previous[i];
    if (previous.sa_flags & SA_SIGINFO) {
      previous.sa_sigaction(signal_number, info, context);
      return;
    }
    if (previous.sa_handler == SIG_IGN) return;
    if (previous.sa_handler != SIG_DFL) {
      previous.sa_handler(signal_number);
      return;
    }
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void release_signals(HostIo* io) {
  if (io == nullptr || g_signal_io != io) return;
  g_signal_io = nullptr;
  for (size_t i = 0; i < 3; ++i) sigaction(kOutputSignals[i], &g_previous[i], nullptr);
}

}  // namespace

void keep_output_on_signals(HostIo& io) {
  release_signals(g_signal_io);
  g_signal_io = &io;
  struct sigaction action = {};
  action.sa_sigaction = save_output_and_pass_on;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < 3; ++i) sigaction(kOutputSignals[i], &action, &g_previous[i]);
}

HostIo::~HostIo() {
  flush();
  release_signals(this);
}

std::string command_tail(const std::vector<std::string>& args) {
  std::string tail;
  for (const std::string& arg : args) tail += " " + arg;
  return tail;
}

bool parse_run_option(const char* option, const char* value, RunOptions* options) {
  if (!std::strcmp(option, "-d")) {
    if (!value[0]) return false;
    options->root = value;
    return true;
  }
  bool budget = !std::strcmp(option, "-b");
  if (!budget && std::strcmp(option, "-t")) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long number = std::strtoull(value, &end, 10);
  if (errno || end == value || *end || number == 0 || value[0] == '-') return false;
  if (budget) {
    options->budget = number;
    return true;
  }
  if (number > 86400) return false;
  options->seconds = static_cast<unsigned>(number);
  return true;
}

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

// Software interrupts arrive with IP past the INT instruction; CPU
// exceptions with IP at the faulting instruction.
void on_interrupt(uc_engine* uc, uint32_t number, void* user) {
  Machine& m = *static_cast<Machine*>(user);
  if (m.finished) return;
  uint16_t cs = reg16(uc, UC_X86_REG_CS);
  uint16_t ip = reg16(uc, UC_X86_REG_IP);
  bool int_instruction = byte_at(uc, cs, static_cast<uint16_t>(ip - 2)) == 0xCD &&
                         byte_at(uc, cs, static_cast<uint16_t>(ip - 1)) == number;
  if (number == 0) {
    uint8_t opcode = byte_at(uc, cs, ip);
    uint8_t reg_field = (byte_at(uc, cs, static_cast<uint16_t>(ip + 1)) >> 3) & 7;
    if (((opcode == 0xF6 || opcode == 0xF7) && (reg_field == 6 || reg_field == 7)) ||
        opcode == 0xD4) {  // DIV, IDIV, AAM
      finish(m, RunOutcome::kDivideError, ip, "divide error");
      return;
    }
  }
  if (int_instruction) {
    uint16_t int_ip = static_cast<uint16_t>(ip - 2);
    if (number == 0x20) {
      exit_program(m, 0);
    } else if (number == 0x21) {
      dos_service(m, int_ip);
    } else {
      finish(m, RunOutcome::kUnknownInterrupt, int_ip,
             "unknown interrupt INT " + hex(number, 2) + "h");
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
  uint8_t bytes[2 * kMaxInstructionLength] = {};
  uc_mem_read(uc, address, bytes, std::min<uint64_t>(sizeof bytes, kMemoryEnd - address));
  size_t length = instruction_length(bytes);
  if (length == 0) {
    uint16_t cs = reg16(uc, UC_X86_REG_CS);
    finish(m, RunOutcome::kCpuFault, static_cast<uint16_t>(address - (uint64_t{cs} << 4)),
           "invalid instruction");
    return false;
  }
  uint8_t& translations = m.translations[address - kSegmentBase];
  if (translations < kFreeTranslations) {
    ++translations;
  } else {
    uint16_t cs = reg16(uc, UC_X86_REG_CS);
    if (!charge(m, kRetranslationCost, static_cast<uint16_t>(address - (uint64_t{cs} << 4)))) {
      return false;
    }
  }
  m.instruction_start = address;
  m.instruction_end = address + length;
  if (instruction_length(bytes + length) == 0 &&
      std::find(m.exits.begin(), m.exits.end(), m.instruction_end) == m.exits.end()) {
    m.exits.push_back(m.instruction_end);
    uc_ctl_set_exits(uc, m.exits.data(), m.exits.size());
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

void check_stack(Machine& m) {
  if (reg16(m.uc, UC_X86_REG_SS) != kProgramSegment) return;
  uint16_t sp = reg16(m.uc, UC_X86_REG_SP);
  uint16_t down = static_cast<uint16_t>(m.last_sp - sp);
  // A step down of less than half the segment is the stack growing; more is
  // a pop past the top or SP set anew.
  bool grew = down != 0 && down < 0x8000;
  bool heap = m.heap_end > m.image_end;
  uint16_t floor = heap ? m.heap_end : m.image_end;
  if (grew && (sp > m.last_sp || (m.last_sp >= floor && sp < floor))) {
    finish(m, RunOutcome::kStackOverflow, reg16(m.uc, UC_X86_REG_IP),
           "stack overflow (SP " + hex(m.last_sp, 4) + "h -> " + hex(sp, 4) +
               (sp > m.last_sp ? "h, wrapped below zero)"
                               : std::string("h, into the ") + (heap ? "heap" : "program") +
                                     " ending at " + hex(floor, 4) + "h)"));
    return;
  }
  m.last_sp = sp;
  uint16_t room = sp >= floor ? static_cast<uint16_t>(sp - floor) : sp;
  bool near = room < kStackCheckInterval * kMostPushed;
  m.next_stack_check = m.executed + (near ? 1 : kStackCheckInterval);
}

// Runs before every instruction: counts it against the budget, watches the
// stack.
void on_instruction(uc_engine* uc, uint64_t, uint32_t, void* user) {
  Machine& m = *static_cast<Machine*>(user);
  // Translation happens only between blocks, so the next fetch after an
  // instruction has run starts a new block, even at the address that
  // follows the last instruction translated.
  m.instruction_end = 0;
  if (m.finished) return;
  if (++m.executed + m.charged > m.budget) {
    budget_exhausted(m, reg16(uc, UC_X86_REG_IP));
    return;
  }
  if (m.executed >= m.next_stack_check) check_stack(m);
}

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

uint8_t reg8(uc_engine* uc, int reg) {
  uint8_t value = 0;
  uc_reg_read(uc, reg, &value);
  return value;
}

void on_8086_quirk(uc_engine* uc, uint64_t address, uint32_t, void* user) {
  Machine& m = *static_cast<Machine*>(user);
  uint8_t bytes[2] = {0, 0};
  uc_mem_read(uc, address, bytes, 2);
  bool word = bytes[0] & 1;
  int op = (bytes[1] >> 3) & 7;
  int rm = bytes[1] & 7;
  uint16_t ip = reg16(uc, UC_X86_REG_IP);
  if (bytes[0] == 0xF6 || bytes[0] == 0xF7) {
    int32_t dividend, divisor;
    if (word) {
      dividend = static_cast<int32_t>((uint32_t{reg16(uc, UC_X86_REG_DX)} << 16) |
                                      reg16(uc, UC_X86_REG_AX));
      divisor = static_cast<int16_t>(reg16(uc, kReg16[rm]));
    } else {
      dividend = static_cast<int16_t>(reg16(uc, UC_X86_REG_AX));
      divisor = static_cast<int8_t>(reg8(uc, kReg8[rm]));
    }
    int32_t most_negative = word ? -32768 : -128;
    if (divisor != 0 && !(divisor == -1 && dividend == INT32_MIN) &&
        dividend / divisor == most_negative) {
      finish(m, RunOutcome::kDivideError, ip,
             "divide error (8086: quotient " + std::to_string(most_negative) + ")");
    }
    return;
  }
  if (reg8(uc, UC_X86_REG_CL) < 32) return;  // both CPUs agree
  uint32_t mask = word ? 0xFFFF : 0xFF;
  uint32_t sign = word ? 0x8000 : 0x80;
  uint32_t value = word ? reg16(uc, kReg16[rm]) : reg8(uc, kReg8[rm]);
  // A count beyond the width shifts everything out: zero, or the sign for SAR.
  bool sign_fill = op == 7 && (value & sign);
  uint32_t result = sign_fill ? mask : 0;
  if (word) {
    set_reg16(uc, kReg16[rm], static_cast<uint16_t>(result));
  } else {
    uint8_t r = static_cast<uint8_t>(result);
    uc_reg_write(uc, kReg8[rm], &r);
  }
  constexpr uint16_t kParity = 0x0004, kZero = 0x0040, kSign = 0x0080;
  uint16_t flags = reg16(uc, UC_X86_REG_FLAGS) & ~(kCarryFlag | kParity | kZero | kSign);
  flags |= kParity | (sign_fill ? (kCarryFlag | kSign) : kZero);
  set_reg16(uc, UC_X86_REG_FLAGS, flags);
  set_reg16(uc, UC_X86_REG_IP, static_cast<uint16_t>(ip + 2));  // skip the shift
}

}  // namespace

namespace {

// Whatever stopped the emulator without ending the run itself.
void explain_stop(Machine& m, uc_err err) {
  uint16_t cs = reg16(m.uc, UC_X86_REG_CS);
  uint16_t ip = reg16(m.uc, UC_X86_REG_IP);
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
  } else if (byte_at(m.uc, cs, static_cast<uint16_t>(ip - 1)) == 0xF4) {
    finish(m, RunOutcome::kHalted, static_cast<uint16_t>(ip - 1), "halted");
  } else {
    finish(m, RunOutcome::kCpuFault, ip, "stopped");
  }
}

// The linear address CS:IP, in the segment or in its wrapped-around copy.
uint64_t code_address(Machine& m) {
  uint64_t address = (uint64_t{reg16(m.uc, UC_X86_REG_CS)} << 4) + reg16(m.uc, UC_X86_REG_IP);
  uint32_t eip = 0;
  uc_reg_read(m.uc, UC_X86_REG_EIP, &eip);
  return address + (eip & 0x10000);
}

}  // namespace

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
  Machine m;
  m.io = &io;
  m.budget = options.budget;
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
  DosFiles files(io);
  if (!files.open_root(options.root, &load_error.message)) return load_error;
  m.files = &files;
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &m.uc) != UC_ERR_OK) {
    load_error.message = "cannot start the CPU emulator";
    return load_error;
  }
  // One host block is the segment and, again, the wrap-around copy of its
  // start. Without execute permission, every fetch reaches on_translate.
  std::unique_ptr<uint8_t, decltype(&std::free)> block(
      static_cast<uint8_t*>(std::aligned_alloc(4096, 0x10000)), &std::free);
  uint8_t* memory = block.get();
  std::memset(memory, 0, 0x10000);
  uc_mem_map_ptr(m.uc, kSegmentBase, 0x10000, UC_PROT_READ | UC_PROT_WRITE, memory);
  uc_mem_map_ptr(m.uc, kSegmentBase + 0x10000, kMemoryEnd - kSegmentBase - 0x10000,
                 UC_PROT_READ | UC_PROT_WRITE, memory);

  // The PSP: INT 20h at offset 0 (where a RET with the initial stack goes),
  // the top of memory at 2, the command tail at 80h ended by a CR.
  memory[0] = 0xCD;
  memory[1] = 0x20;
  memory[2] = 0x00;
  memory[3] = 0xA0;
  memory[0x80] = static_cast<uint8_t>(options.tail.size());
  std::memcpy(&memory[0x81], options.tail.data(), options.tail.size());
  memory[0x81 + options.tail.size()] = 0x0D;
  if (!image.empty()) std::memcpy(&memory[0x100], image.data(), image.size());

  for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) {
    set_reg16(m.uc, reg, kProgramSegment);
  }
  set_reg16(m.uc, UC_X86_REG_SP, 0xFFFE);
  set_reg16(m.uc, UC_X86_REG_CX, 0x00FF);

  uc_hook interrupt_hook, memory_hook, translate_hook, instruction_hook;
  uc_hook_add(m.uc, &interrupt_hook, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), &m, 1, 0);
  uc_hook_add(m.uc, &memory_hook, UC_HOOK_MEM_UNMAPPED, reinterpret_cast<void*>(on_bad_memory), &m,
              1, 0);
  uc_hook_add(m.uc, &translate_hook, UC_HOOK_MEM_FETCH_PROT, reinterpret_cast<void*>(on_translate),
              &m, 1, 0);
  uc_hook_add(m.uc, &instruction_hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_instruction), &m, 1,
              0);

  for (size_t i = 0; i + 1 < image.size(); ++i) {
    if (!is_8086_quirk(image[i], image[i + 1])) continue;
    uint64_t address = kSegmentBase + 0x100 + i;
    uc_hook hook;
    uc_hook_add(m.uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_8086_quirk), &m, address,
                address);
  }

  // The exits stand in for the end address; the first is never reached.
  m.exits.push_back(~uint64_t{0});
  uc_ctl_exits_enable(m.uc);
  uc_ctl_set_exits(m.uc, m.exits.data(), m.exits.size());
  uint64_t start = kSegmentBase + 0x100;
  while (!m.finished) {
    uint64_t timeout = 0;  // microseconds, 0 for none
    if (m.has_deadline) {
      auto left = std::chrono::duration_cast<std::chrono::microseconds>(
          m.deadline - std::chrono::steady_clock::now());
      timeout = static_cast<uint64_t>(std::max<int64_t>(left.count(), 1));
    }
    uc_err err = uc_emu_start(m.uc, start, 0, timeout, 0);
    if (m.finished) break;
    uint64_t at = code_address(m);
    auto exit = std::find(m.exits.begin(), m.exits.end(), at);
    if (err == UC_ERR_OK && exit != m.exits.end() && !m.memory_fault) {
      uint8_t bytes[kMaxInstructionLength] = {};
      uc_mem_read(m.uc, at, bytes, std::min<uint64_t>(sizeof bytes, kMemoryEnd - at));
      if (instruction_length(bytes) == 0) {
        finish(m, RunOutcome::kCpuFault, reg16(m.uc, UC_X86_REG_IP), "invalid instruction");
        break;
      }
      // The program has since written an instruction there: go on.
      m.exits.erase(exit);
      uc_ctl_set_exits(m.uc, m.exits.data(), m.exits.size());
      // The block translated at an exit only stops the emulator; drop it.
      // (Dropping every block instead costs the emulator a pass over its
      // whole code buffer, 0.1 to 0.5 s each time.)
      uc_ctl_remove_cache(m.uc, at, at + 1);
      start = at;
      continue;
    }
    explain_stop(m, err);
  }
  if (!io.flush() && m.result.outcome == RunOutcome::kExited) {
    m.result.outcome = RunOutcome::kOutputFailed;
    m.result.message = "cannot write the program's output";
  }
  uc_close(m.uc);
  return m.result;
}

}  // namespace runner
