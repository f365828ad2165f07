// The DOS services of the emulated machine (INT 21h).
#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/machine.h"

namespace runner {

namespace {

// Sets or clears the carry flag the DOS services report errors in, and AX.
void dos_return(Machine& m, bool ok, uint16_t ax) {
  uint16_t flags = reg16(m.uc, UC_X86_REG_FLAGS);
  flags = ok ? (flags & ~kCarryFlag) : (flags | kCarryFlag);
  set_reg16(m.uc, UC_X86_REG_FLAGS, flags);
  set_reg16(m.uc, UC_X86_REG_AX, ax);
}

// Whether the DOS buffer DS:DX .. DS:DX+count-1 lies inside the program's
// segment (the only mapped memory).
bool buffer_in_segment(Machine& m, uint16_t count) {
  uint64_t start = (uint64_t{reg16(m.uc, UC_X86_REG_DS)} << 4) + reg16(m.uc, UC_X86_REG_DX);
  return start >= kSegmentBase && start + count <= kSegmentBase + 0x10000;
}

uint64_t ds_dx(Machine& m) {
  return (uint64_t{reg16(m.uc, UC_X86_REG_DS)} << 4) + reg16(m.uc, UC_X86_REG_DX);
}

// Reads standard input; a read that outlasts the time limit ends the run.
int read_input(Machine& m, uint8_t* buffer, int count, uint16_t int_ip) {
  int got = m.io->read(buffer, count);
  if (got == kReadTimedOut) {
    finish(m, RunOutcome::kTimedOut, int_ip,
           "timed out after " + std::to_string(m.seconds) + " s waiting for input");
  }
  return got;
}

int read_input_byte(Machine& m, uint16_t int_ip) {
  uint8_t c = 0;
  return read_input(m, &c, 1, int_ip) == 1 ? c : 0x1A;
}

// Writes the program's output, charged by its length; a failed write ends
// the run, since the output is what the program is run for.
bool write_output(Machine& m, int handle, const uint8_t* data, size_t count, uint16_t int_ip) {
  if (!charge(m, count, int_ip)) return false;
  if (count == 0 || m.io->write(handle, data, static_cast<int>(count))) return true;
  finish(m, RunOutcome::kOutputFailed, int_ip,
         std::string("cannot write the program's ") +
             (handle == 2 ? "standard error" : "standard output"));
  return false;
}

void bad_buffer(Machine& m, uint16_t int_ip) {
  finish(m, RunOutcome::kBadMemory, int_ip,
         "bad memory access (DOS buffer at " + hex(reg16(m.uc, UC_X86_REG_DS), 4) + ":" +
             hex(reg16(m.uc, UC_X86_REG_DX), 4) + " outside the program's segment)");
}

}  // namespace

void dos_service(Machine& m, uint16_t int_ip) {
  uint16_t ax = reg16(m.uc, UC_X86_REG_AX);
  uint8_t ah = ax >> 8;
  switch (ah) {
    case 0x00:
      exit_program(m, 0);
      return;
    case 0x4C:
      exit_program(m, ax & 0xFF);
      return;
    case 0x01:
    case 0x07:
    case 0x08: {
      uint8_t c = static_cast<uint8_t>(read_input_byte(m, int_ip));
      if (m.finished || (ah == 0x01 && !write_output(m, 1, &c, 1, int_ip))) return;
      set_reg16(m.uc, UC_X86_REG_AX, static_cast<uint16_t>((ax & 0xFF00) | c));
      return;
    }
    case 0x02: {
      uint8_t c = reg16(m.uc, UC_X86_REG_DX) & 0xFF;
      if (!write_output(m, 1, &c, 1, int_ip)) return;
      set_reg16(m.uc, UC_X86_REG_AX, static_cast<uint16_t>((ax & 0xFF00) | c));
      return;
    }
    case 0x09: {
      // The string must end inside the program's segment, like 3Fh's and
      // 40h's buffers; the scan is charged as well as the output.
      uint64_t start = ds_dx(m);
      if (start < kSegmentBase || start >= kSegmentBase + 0x10000) {
        bad_buffer(m, int_ip);
        return;
      }
      std::vector<uint8_t> text(kSegmentBase + 0x10000 - start);
      uc_mem_read(m.uc, start, text.data(), text.size());
      auto end = std::find(text.begin(), text.end(), '$');
      size_t length = static_cast<size_t>(end - text.begin());
      if (!charge(m, length, int_ip)) return;
      if (end == text.end()) {
        finish(m, RunOutcome::kBadMemory, int_ip,
               "bad memory access (DOS string at " + hex(reg16(m.uc, UC_X86_REG_DS), 4) + ":" +
                   hex(reg16(m.uc, UC_X86_REG_DX), 4) + " has no \"$\" in the program's segment)");
        return;
      }
      if (!write_output(m, 1, text.data(), length, int_ip)) return;
      set_reg16(m.uc, UC_X86_REG_AX, static_cast<uint16_t>((ax & 0xFF00) | '$'));
      return;
    }
    case 0x3F:
    case 0x40: {
      uint16_t handle = reg16(m.uc, UC_X86_REG_BX);
      uint16_t count = reg16(m.uc, UC_X86_REG_CX);
      bool reading = ah == 0x3F;
      if (reading ? handle != 0 : (handle != 1 && handle != 2)) {
        dos_return(m, false, 6);  // invalid handle
        return;
      }
      if (!buffer_in_segment(m, count)) {
        bad_buffer(m, int_ip);
        return;
      }
      std::vector<uint8_t> buffer(count);
      if (reading) {
        int got = count ? read_input(m, buffer.data(), count, int_ip) : 0;
        if (m.finished || (got > 0 && !charge(m, static_cast<uint64_t>(got), int_ip))) return;
        if (got < 0) {
          dos_return(m, false, 5);  // access denied: the read failed
          return;
        }
        uc_mem_write(m.uc, ds_dx(m), buffer.data(), static_cast<size_t>(got));
        dos_return(m, true, static_cast<uint16_t>(got));
      } else {
        uc_mem_read(m.uc, ds_dx(m), buffer.data(), count);
        if (!write_output(m, handle, buffer.data(), count, int_ip)) return;
        dos_return(m, true, count);
      }
      return;
    }
    default:
      finish(m, RunOutcome::kUnknownInterrupt, int_ip,
             "unknown DOS function INT 21h AH=" + hex(ah, 2) + "h");
  }
}

}  // namespace runner
