/*
 * Runs a .COM image on a Unicorn x86 CPU in 16-bit mode and reports how the run ended. run_com
 * checks the limits, builds the PSP in the one mapped 64 KB segment, sets the registers and
 * installs the hooks before it starts the CPU. The hooks share the Machine passed to them as user
 * data: they serve DOS calls, end the run through finish, or note a memory fault that run_com
 * reports after the CPU has stopped. The program's input and output go through a DosIo, kept in
 * memory or on the process's own descriptors.
 */
#include "runner/emulator.h"

#include <unicorn/unicorn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "runner/dos_files.h"
#include "runner/machine.h"

namespace runner {

int MemoryIo::read(uint8_t* buf, int n) {
  // Cut to what is left, so a read at the end of the input copies nothing and returns 0.
  size_t count = std::min(static_cast<size_t>(n), input_.size() - position_);
  std::memcpy(buf, input_.data() + position_, count);
  position_ += count;
  return static_cast<int>(count);
}

bool MemoryIo::write(int handle, const uint8_t* data, int n) {
  (handle == 2 ? err_ : out_).append(reinterpret_cast<const char*>(data), n);
  return true;
}

namespace {

bool write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t done = ::write(fd, data, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

}  // namespace

int HostIo::read(uint8_t* buf, int n) {
  // A failed flush does not stop the read; failed_ keeps it for the next write to report.
  flush();
  while (true) {
    ssize_t got = ::read(0, buf, static_cast<size_t>(n));
    if (got < 0 && errno == EINTR) continue;
    return got < 0 ? -1 : static_cast<int>(got);
  }
}

bool HostIo::write(int handle, const uint8_t* data, int n) {
  if (handle == 2) {
    // Standard output goes first, so text on the two streams comes out in the order the program
    // wrote it.
    if (!flush()) return false;
    return write_all(2, reinterpret_cast<const char*>(data), static_cast<size_t>(n));
  }
  pending_.append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
  // Writes gather until the buffer holds 8192 bytes: 5000 and then 4000 go out together as 9000.
  if (pending_.size() >= 8192) return flush();
  return !failed_;
}

bool HostIo::flush() {
  if (!pending_.empty()) {
    if (!write_all(1, pending_.data(), pending_.size())) failed_ = true;
    // Emptied even after a failure, so no byte is sent twice; failed_ stays set and later flushes
    // return false.
    pending_.clear();
  }
  return !failed_;
}

std::string command_tail(const std::vector<std::string>& args) {
  std::string tail;
  // Each argument gets a space in front, the first one too: "a" and "b" give " a b", and no
  // arguments give an empty tail.
  for (const std::string& arg : args) tail += " " + arg;
  return tail;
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
  uint16_t cs = reg16(uc, UC_X86_REG_CS);
  uint16_t ip = reg16(uc, UC_X86_REG_IP);
  // INT 21h at 0100h is the bytes CD 21 and arrives with IP 0102h, so the two bytes before IP tell
  // an INT instruction from an exception. The casts keep the offsets within 16 bits.
  bool int_instruction = byte_at(uc, cs, static_cast<uint16_t>(ip - 2)) == 0xCD &&
                         byte_at(uc, cs, static_cast<uint16_t>(ip - 1)) == number;
  // Tested before int_instruction counts, since the bytes in front of a faulting divide could
  // happen to be CD 00. Field 6 is DIV and 7 is IDIV: for F7 F9, (F9h >> 3) & 7 is 7.
  if (number == 0) {
    uint8_t opcode = byte_at(uc, cs, ip);
    uint8_t reg_field = (byte_at(uc, cs, static_cast<uint16_t>(ip + 1)) >> 3) & 7;
    if ((opcode == 0xF6 || opcode == 0xF7) && (reg_field == 6 || reg_field == 7)) {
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

// Returning false leaves the access unresolved, so Unicorn stops with an error; run_com then
// builds the message from the fields set here.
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
// Indexed, like kReg16, by the 3-bit register number of the ModRM byte: 4 is AH here but SP there.
const int kReg8[] = {UC_X86_REG_AL, UC_X86_REG_CL, UC_X86_REG_DL, UC_X86_REG_BL,
                     UC_X86_REG_AH, UC_X86_REG_CH, UC_X86_REG_DH, UC_X86_REG_BH};

// For D3 E0 (SHL AX,CL) the top two bits of E0h are 3, a register operand, and the middle three
// give op 4, so it matches.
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

// Runs before the instruction at address. An IDIV is only examined and, unless it ends the run,
// left to the CPU; a shift by 32 or more is carried out here in full.
void on_8086_quirk(uc_engine* uc, uint64_t address, uint32_t, void* user) {
  Machine& m = *static_cast<Machine*>(user);
  uint8_t bytes[2] = {0, 0};
  uc_mem_read(uc, address, bytes, 2);
  // The low opcode bit selects the width: F7 and D3 work on words, F6 and D2 on bytes.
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
    // Zero and INT32_MIN / -1 are ruled out first because the host's own division is undefined for
    // them; the emulated CPU raises its own error there. DX:AX = FFFF8000h divided by 1 gives
    // -32768 and ends the run.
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
  // With a count of 40, SAR turns 8000h into FFFFh, while SHR turns it into 0.
  uint32_t result = sign_fill ? mask : 0;
  if (word) {
    set_reg16(uc, kReg16[rm], static_cast<uint16_t>(result));
  } else {
    uint8_t r = static_cast<uint8_t>(result);
    uc_reg_write(uc, kReg8[rm], &r);
  }
  constexpr uint16_t kParity = 0x0004, kZero = 0x0040, kSign = 0x0080;
  uint16_t flags = reg16(uc, UC_X86_REG_FLAGS) & ~(kCarryFlag | kParity | kZero | kSign);
  // Parity is set either way, as 00h and FFh both have an even number of one bits. Carry is the
  // last bit shifted out: a copy of the sign for a negative SAR, otherwise 0.
  flags |= kParity | (sign_fill ? (kCarryFlag | kSign) : kZero);
  set_reg16(uc, UC_X86_REG_FLAGS, flags);
  set_reg16(uc, UC_X86_REG_IP, static_cast<uint16_t>(ip + 2));  // skip the shift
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
  // The Machine holds plain pointers to io and files, and the hooks one to the Machine, so all of
  // them must live until the CPU is closed.
  DosFiles files(io);
  if (!files.open_root(options.root, &load_error.message)) return load_error;
  m.files = &files;
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &m.uc) != UC_ERR_OK) {
    load_error.message = "cannot start the CPU emulator";
    return load_error;
  }
  uc_mem_map(m.uc, kSegmentBase, 0x10000, UC_PROT_ALL);

  // The PSP: INT 20h at offset 0 (where a RET with the initial stack goes),
  // the top of memory at 2, the command tail at 80h ended by a CR.
  std::vector<uint8_t> psp(0x100, 0);
  psp[0] = 0xCD;
  psp[1] = 0x20;
  // Low byte first: the program reads this word as A000h.
  psp[2] = 0x00;
  psp[3] = 0xA0;
  // The tail " a b" puts 4 at 80h, its text at 81h to 84h and the CR at 85h; the count leaves out
  // the CR.
  psp[0x80] = static_cast<uint8_t>(options.tail.size());
  std::memcpy(&psp[0x81], options.tail.data(), options.tail.size());
  psp[0x81 + options.tail.size()] = 0x0D;
  uc_mem_write(m.uc, kSegmentBase, psp.data(), psp.size());
  if (!image.empty()) uc_mem_write(m.uc, kSegmentBase + 0x100, image.data(), image.size());

  // With all four segment registers equal, an offset means the same byte for code, data and stack.
  for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) {
    set_reg16(m.uc, reg, kProgramSegment);
  }
  set_reg16(m.uc, UC_X86_REG_SP, 0xFFFE);
  set_reg16(m.uc, UC_X86_REG_CX, 0x00FF);

  uc_hook interrupt_hook, memory_hook;
  // A range whose begin (1) is above its end (0) asks Unicorn for every address.
  uc_hook_add(m.uc, &interrupt_hook, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), &m, 1, 0);
  uc_hook_add(m.uc, &memory_hook, UC_HOOK_MEM_UNMAPPED, reinterpret_cast<void*>(on_bad_memory), &m,
              1, 0);

  // Each offset is tried because instruction boundaries are not known beforehand. Written as i + 1
  // < size, the test also holds for an empty image, where size - 1 would wrap.
  for (size_t i = 0; i + 1 < image.size(); ++i) {
    if (!is_8086_quirk(image[i], image[i + 1])) continue;
    uint64_t address = kSegmentBase + 0x100 + i;
    uc_hook hook;
    uc_hook_add(m.uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_8086_quirk), &m, address,
                address);
  }

  // The stop address lies beyond the mapped segment, so the run is ended by a hook, an error or
  // the budget. The 0 means no time limit.
  uc_err err =
      uc_emu_start(m.uc, kSegmentBase + 0x100, kSegmentBase + 0x10000 + 0x10000, 0, options.budget);
  if (!m.finished) {
    uint16_t ip = reg16(m.uc, UC_X86_REG_IP);
    // Checked before err, since a bad access also makes Unicorn return an error and would
    // otherwise be reported as a plain CPU fault. UC_ERR_OK with nothing finished means the budget
    // ran out.
    if (m.memory_fault) {
      char where[32];
      std::snprintf(where, sizeof where, "%05llXh",
                    static_cast<unsigned long long>(m.fault_address));
      finish(m, RunOutcome::kBadMemory, ip,
             std::string("bad memory access (") + m.fault_access + " at linear " + where + ")");
    } else if (err == UC_ERR_INSN_INVALID) {
      finish(m, RunOutcome::kCpuFault, ip, "invalid instruction");
    } else if (err != UC_ERR_OK) {
      finish(m, RunOutcome::kCpuFault, ip, std::string("CPU fault (") + uc_strerror(err) + ")");
    } else {
      finish(m, RunOutcome::kTimedOut, ip,
             "timed out after " + std::to_string(options.budget) + " instructions");
    }
  }
  io.flush();
  uc_close(m.uc);
  return m.result;
}

}  // namespace runner
