/*
 * Every way a run can end here goes through finish, which records the outcome, CS:IP and message
 * in the Machine and then stops the emulator. Stopping does not unwind the calling service, so
 * helpers that may end the run return false, or the caller must return by itself. Register helpers
 * report a refusal through emulator_refused and carry on with 0, while the memory helpers also
 * finish the run. Budget charges come before the work they pay for.
 */
#include "runner/machine/machine.h"

#include <cstdio>

namespace runner {

// `digits` is a minimum width, padded with zeros: hex(0x1A, 4) gives "001A", and a larger value is
// not cut.
std::string hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

// Nothing guards against a second call: it would replace the outcome and position of the first, so
// callers return once the run has ended. CS is read here, so it must still be the segment that
// `ip` belongs to.
void finish(Machine& m, RunOutcome outcome, uint16_t ip, const std::string& what) {
  m.finished = true;
  m.result.outcome = outcome;
  m.result.cs = reg16(m, UC_X86_REG_CS);
  m.result.ip = ip;
  if (outcome != RunOutcome::kExited) {
    m.result.message = what + " at CS:IP " + hex(m.result.cs, 4) + ":" + hex(ip, 4);
  }
  stop_emulation(m);
}

void budget_exhausted(Machine& m, uint16_t ip) {
  finish(m, RunOutcome::kTimedOut, ip,
         "timed out after " + std::to_string(m.budget.limit()) + " instructions");
}

bool charge(Machine& m, uint64_t units, uint16_t int_ip) {
  if (m.budget.charge(units)) return true;
  budget_exhausted(m, int_ip);
  return false;
}

void set_flag(Machine& m, uint16_t flag, bool on) {
  uint16_t flags = reg16(m, UC_X86_REG_FLAGS);
  set_reg16(m, UC_X86_REG_FLAGS, on ? (flags | flag) : (flags & ~flag));
}

void emulator_refused(Machine& m, uc_err err) {
  // Only the first error is kept, so a later refusal cannot hide the one that started the trouble.
  if (m.emulator_error == UC_ERR_OK) m.emulator_error = err;
  uc_emu_stop(m.uc);  // its own failure leaves nothing else to do
}

void stop_emulation(Machine& m) {
  if (uc_err err = uc_emu_stop(m.uc)) emulator_refused(m, err);
}

uint16_t reg16(Machine& m, int reg) {
  uint16_t value = 0;
  if (uc_err err = uc_reg_read(m.uc, reg, &value)) emulator_refused(m, err);
  return value;
}

uint8_t reg8(Machine& m, int reg) {
  uint8_t value = 0;
  if (uc_err err = uc_reg_read(m.uc, reg, &value)) emulator_refused(m, err);
  return value;
}

void set_reg16(Machine& m, int reg, uint16_t value) {
  if (uc_err err = uc_reg_write(m.uc, reg, &value)) emulator_refused(m, err);
}

void set_reg8(Machine& m, int reg, uint8_t value) {
  if (uc_err err = uc_reg_write(m.uc, reg, &value)) emulator_refused(m, err);
}

// The address is not cut to 20 bits: 1000h:0080h reads linear 10080h, and FFFFh:FFFFh would be
// 10FFEFh. Unlike read_memory, a refusal here leaves the run going.
int byte_at(Machine& m, uint16_t segment, uint16_t offset) {
  uint8_t value = 0;
  return uc_mem_read(m.uc, (uint64_t{segment} << 4) + offset, &value, 1) == UC_ERR_OK ? value : -1;
}

namespace {

// Returns false in every case so that the memory helpers can chain it after their success test.
bool refused(Machine& m, uc_err err, uint16_t ip) {
  emulator_refused(m, err);
  finish(m, RunOutcome::kCpuFault, ip,
         std::string("CPU emulator error (") + uc_strerror(err) + ")");
  return false;
}

}  // namespace

bool read_memory(Machine& m, uint64_t address, void* data, size_t size, uint16_t ip) {
  uc_err err = uc_mem_read(m.uc, address, data, size);
  return err == UC_ERR_OK || refused(m, err, ip);
}

bool write_memory(Machine& m, uint64_t address, const void* data, size_t size, uint16_t ip) {
  uc_err err = uc_mem_write(m.uc, address, data, size);
  return err == UC_ERR_OK || refused(m, err, ip);
}

int LookaheadIo::read(uint8_t* buf, int n) {
  // With a byte held, the read gives just that one, even for a larger n, rather than going on to
  // the stream, which might block. A request for no bytes leaves it held.
  if (ahead_ < 0 || n <= 0) return io_.read(buf, n);
  buf[0] = static_cast<uint8_t>(ahead_);
  ahead_ = -1;
  return 1;
}

int LookaheadIo::peek() {
  uint8_t byte = 0;
  // At the end of input ahead_ stays -1, so the next peek asks the stream again.
  if (ahead_ < 0 && io_.read(&byte, 1) == 1) ahead_ = byte;
  return ahead_;
}

bool program_handles(const Machine& m, uint8_t number) {
  return (number == 0x00 || number == 0x23 || number == 0x24) && m.vector_set.test(number);
}

// Registers change only after all three pushes succeed; a refused write leaves SP, CS and IP as
// they were.
void call_handler(Machine& m, uint8_t number, uint16_t return_ip) {
  uint16_t ss = reg16(m, UC_X86_REG_SS), sp = reg16(m, UC_X86_REG_SP);
  // Pushed in the CPU's order: FLAGS, CS, then IP.
  uint16_t frame[3] = {reg16(m, UC_X86_REG_FLAGS), reg16(m, UC_X86_REG_CS), return_ip};
  for (uint16_t word : frame) {
    // The cast wraps SP within 16 bits: from 0 the next word goes to FFFEh.
    sp = static_cast<uint16_t>(sp - 2);
    uint8_t bytes[2] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
    if (!write_memory(m, (uint64_t{ss} << 4) + sp, bytes, 2, return_ip)) return;
  }
  constexpr uint16_t kInterruptFlag = 0x0200, kTrapFlag = 0x0100;
  set_reg16(m, UC_X86_REG_FLAGS, static_cast<uint16_t>(frame[0] & ~(kInterruptFlag | kTrapFlag)));
  set_reg16(m, UC_X86_REG_SP, sp);
  // A vector holds the segment in its high word and the offset in its low one: 10000123h enters
  // the handler at 1000h:0123h.
  set_reg16(m, UC_X86_REG_CS, static_cast<uint16_t>(m.vectors[number] >> 16));
  set_reg16(m, UC_X86_REG_IP, static_cast<uint16_t>(m.vectors[number]));
}

// A negative `function` means the interrupt as a whole is unknown, and the message then names no
// AH.
void unknown_service(Machine& m, uint8_t interrupt, int function, uint16_t int_ip) {
  std::string what =
      interrupt == 0x21 ? "DOS function INT 21h AH=" + hex(function, 2) + "h"
      : function < 0    ? "interrupt INT " + hex(interrupt, 2) + "h"
                     : "BIOS function INT " + hex(interrupt, 2) + "h AH=" + hex(function, 2) + "h";
  if (m.strict) {
    finish(m, RunOutcome::kUnknownInterrupt, int_ip, "unknown " + what);
    return;
  }
  // The key joins both numbers, so INT 21h AH=44h is 210044h. A function of -1 becomes FFFFh,
  // which no AH value can equal.
  if (m.reported.insert(uint32_t{interrupt} << 16 | static_cast<uint16_t>(function)).second) {
    std::string line = std::string(m.tool) + ": unknown " + what + " at CS:IP " +
                       hex(reg16(m, UC_X86_REG_CS), 4) + ":" + hex(int_ip, 4) +
                       " answered as DOS does: carry set, AX=0001h\n";
    m.io->write(2, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int>(line.size()));
  }
  set_flag(m, kCarryFlag, true);
  set_reg16(m, UC_X86_REG_AX, 1);
}

// A read of standard input that outlasts the time limit ends the run.
void input_timed_out(Machine& m, uint16_t int_ip) {
  finish(m, RunOutcome::kTimedOut, int_ip,
         "timed out after " + std::to_string(m.seconds) + " s waiting for input");
}

// Writes the program's output, charged by its length; a failed write ends
// the run, since the output is what the program is run for.
void output_failed(Machine& m, int handle, uint16_t int_ip) {
  finish(m, RunOutcome::kOutputFailed, int_ip,
         std::string("cannot write the program's ") +
             (handle == 1 ? "standard output" : "standard error"));
}

bool write_output(Machine& m, int handle, const uint8_t* data, size_t count, uint16_t int_ip) {
  // Charged first, so output that the budget has no room for is not written even in part.
  if (!charge(m, count, int_ip)) return false;
  if (count == 0 || m.io->write(handle, data, static_cast<int>(count))) return true;
  output_failed(m, handle, int_ip);
  return false;
}

void exit_program(Machine& m, int status) {
  // Only the low byte is kept: 256 becomes 0 and -1 becomes 255.
  m.result.status = status & 255;
  finish(m, RunOutcome::kExited, reg16(m, UC_X86_REG_IP), "");
}

}  // namespace runner
