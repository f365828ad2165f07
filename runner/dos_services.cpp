// The DOS services of the emulated machine (INT 21h).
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

int read_input_byte(Machine& m) {
  uint8_t c = 0;
  return m.io->read(&c, 1) == 1 ? c : 0x1A;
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
      uint8_t c = static_cast<uint8_t>(read_input_byte(m));
      if (ah == 0x01) m.io->write(1, &c, 1);
      set_reg16(m.uc, UC_X86_REG_AX, static_cast<uint16_t>((ax & 0xFF00) | c));
      return;
    }
    case 0x02: {
      uint8_t c = reg16(m.uc, UC_X86_REG_DX) & 0xFF;
      m.io->write(1, &c, 1);
      set_reg16(m.uc, UC_X86_REG_AX, static_cast<uint16_t>((ax & 0xFF00) | c));
      return;
    }
    case 0x09: {
      uint16_t ds = reg16(m.uc, UC_X86_REG_DS);
      uint16_t dx = reg16(m.uc, UC_X86_REG_DX);
      std::vector<uint8_t> text;
      for (uint32_t i = 0; i < 0x10000; ++i) {
        uint8_t c = byte_at(m.uc, ds, static_cast<uint16_t>(dx + i));
        if (c == '$') break;
        text.push_back(c);
      }
      if (!text.empty()) m.io->write(1, text.data(), static_cast<int>(text.size()));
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
        int got = count ? m.io->read(buffer.data(), count) : 0;
        if (got < 0) {
          dos_return(m, false, 5);  // access denied: the read failed
          return;
        }
        uc_mem_write(m.uc, ds_dx(m), buffer.data(), static_cast<size_t>(got));
        dos_return(m, true, static_cast<uint16_t>(got));
      } else {
        uc_mem_read(m.uc, ds_dx(m), buffer.data(), count);
        bool ok = count == 0 || m.io->write(handle, buffer.data(), count);
        dos_return(m, ok, ok ? count : 5);
      }
      return;
    }
    default:
      finish(m, RunOutcome::kUnknownInterrupt, int_ip,
             "unknown DOS function INT 21h AH=" + hex(ah, 2) + "h");
  }
}

}  // namespace runner
