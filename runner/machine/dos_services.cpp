// The DOS services of the emulated machine (INT 21h): registers and
// emulated memory in and out; the files themselves are DosFiles' work.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "runner/machine/dos_files.h"
#include "runner/machine/machine.h"

namespace runner {

namespace {

// Sets or clears the carry flag the DOS services report errors in, and AX.
void dos_return(Machine& m, bool ok, uint16_t ax) {
  uint16_t flags = reg16(m.uc, UC_X86_REG_FLAGS);
  flags = ok ? (flags & ~kCarryFlag) : (flags | kCarryFlag);
  set_reg16(m.uc, UC_X86_REG_FLAGS, flags);
  set_reg16(m.uc, UC_X86_REG_AX, ax);
}

void dos_reply(Machine& m, const DosResult& r) {
  dos_return(m, r.ok(), static_cast<uint16_t>(r.ok() ? r.value : r.error));
}

uint64_t linear(uint16_t segment, uint16_t offset) { return (uint64_t{segment} << 4) + offset; }

// The bytes from linear address `start` to the end of the program's segment
// (the only mapped memory), 0 when `start` lies outside it.
uint64_t room_from(uint64_t start) {
  return start >= kSegmentBase && start < kSegmentBase + 0x10000 ? kSegmentBase + 0x10000 - start
                                                                 : 0;
}

// Whether segment:offset .. +count-1 lies inside the program's segment (the
// only mapped memory).
bool in_segment(uint16_t segment, uint16_t offset, uint32_t count) {
  uint64_t start = linear(segment, offset);
  return start >= kSegmentBase && start + count <= kSegmentBase + 0x10000;
}

// Whether the DOS buffer DS:DX .. DS:DX+count-1 lies inside the program's
// segment.
bool buffer_in_segment(Machine& m, uint16_t count) {
  return in_segment(reg16(m.uc, UC_X86_REG_DS), reg16(m.uc, UC_X86_REG_DX), count);
}

uint64_t ds_dx(Machine& m) {
  return linear(reg16(m.uc, UC_X86_REG_DS), reg16(m.uc, UC_X86_REG_DX));
}

// Reads standard input; a read that outlasts the time limit ends the run.
void input_timed_out(Machine& m, uint16_t int_ip) {
  finish(m, RunOutcome::kTimedOut, int_ip,
         "timed out after " + std::to_string(m.seconds) + " s waiting for input");
}

int read_input(Machine& m, uint8_t* buffer, int count, uint16_t int_ip) {
  int got = m.io->read(buffer, count);
  if (got == kReadTimedOut) input_timed_out(m, int_ip);
  return got;
}

int read_input_byte(Machine& m, uint16_t int_ip) {
  uint8_t c = 0;
  return read_input(m, &c, 1, int_ip) == 1 ? c : 0x1A;
}

// Writes the program's output, charged by its length; a failed write ends
// the run, since the output is what the program is run for.
void output_failed(Machine& m, int handle, uint16_t int_ip) {
  finish(m, RunOutcome::kOutputFailed, int_ip,
         std::string("cannot write the program's ") +
             (handle == 1 ? "standard output" : "standard error"));
}

bool write_output(Machine& m, int handle, const uint8_t* data, size_t count, uint16_t int_ip) {
  if (!charge(m, count, int_ip)) return false;
  if (count == 0 || m.io->write(handle, data, static_cast<int>(count))) return true;
  output_failed(m, handle, int_ip);
  return false;
}

void bad_buffer(Machine& m, uint16_t int_ip, uint16_t segment, uint16_t offset) {
  finish(m, RunOutcome::kBadMemory, int_ip,
         "bad memory access (DOS buffer at " + hex(segment, 4) + ":" + hex(offset, 4) +
             " outside the program's segment)");
}

void bad_buffer(Machine& m, uint16_t int_ip) {
  bad_buffer(m, int_ip, reg16(m.uc, UC_X86_REG_DS), reg16(m.uc, UC_X86_REG_DX));
}

// The ASCIZ name at segment:offset (DS:DX, or ES:DI for a rename's new
// name). A name without its zero in the first kMaxDosPath + 1 bytes comes
// back that long, and is refused as too long. False, with the run ended,
// when the name lies outside the program's segment.
bool name_at(Machine& m, uint16_t int_ip, int segment_reg, int offset_reg, std::string* name) {
  uint16_t segment = reg16(m.uc, segment_reg), offset = reg16(m.uc, offset_reg);
  uint64_t start = linear(segment, offset);
  uint64_t room = room_from(start);
  char text[kMaxDosPath + 1];
  size_t length = std::min<uint64_t>(room, sizeof text);
  if (length > 0) uc_mem_read(m.uc, start, text, length);
  const char* end = static_cast<const char*>(std::memchr(text, 0, length));
  if (!end && length < sizeof text) {
    bad_buffer(m, int_ip, segment, offset);
    return false;
  }
  name->assign(text, end ? static_cast<size_t>(end - text) : length);
  return true;
}

// 2Ah (date) and 2Ch (time) from the host's clock, in local time.
void dos_clock(Machine& m, bool date) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm t{};
  localtime_r(&now.tv_sec, &t);
  if (date) {
    set_reg16(m.uc, UC_X86_REG_CX, static_cast<uint16_t>(t.tm_year + 1900));
    set_reg16(m.uc, UC_X86_REG_DX, static_cast<uint16_t>((t.tm_mon + 1) << 8 | t.tm_mday));
    set_reg16(m.uc, UC_X86_REG_AX, static_cast<uint16_t>(0x2A00 | t.tm_wday));
  } else {
    set_reg16(m.uc, UC_X86_REG_CX, static_cast<uint16_t>(t.tm_hour << 8 | t.tm_min));
    int hundredths = static_cast<int>(now.tv_nsec / 10000000);
    set_reg16(m.uc, UC_X86_REG_DX, static_cast<uint16_t>(std::min(t.tm_sec, 59) << 8 | hundredths));
    set_reg16(m.uc, UC_X86_REG_AX, 0x2C00);
  }
}

// 4Eh and 4Fh: the search works on a copy of the DTA, which goes back into
// memory afterwards.
void find(Machine& m, uint16_t int_ip, bool first) {
  if (!in_segment(m.dta_segment, m.dta_offset, kDtaSize)) {
    bad_buffer(m, int_ip, m.dta_segment, m.dta_offset);
    return;
  }
  uint64_t dta_address = linear(m.dta_segment, m.dta_offset);
  uint8_t dta[kDtaSize];
  uc_mem_read(m.uc, dta_address, dta, kDtaSize);
  DosResult r;
  if (first) {
    std::string pattern;
    if (!name_at(m, int_ip, UC_X86_REG_DS, UC_X86_REG_DX, &pattern)) return;
    r = m.files->find_first(pattern, reg16(m.uc, UC_X86_REG_CX), dta);
  } else {
    r = m.files->find_next(dta);
  }
  if (r.ok()) uc_mem_write(m.uc, dta_address, dta, kDtaSize);
  dos_reply(m, r);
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
      uint64_t start = ds_dx(m), room = room_from(start);
      if (room == 0) {
        bad_buffer(m, int_ip);
        return;
      }
      std::vector<uint8_t> text(room);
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
    case 0x19:  // current drive: C:
      set_reg16(m.uc, UC_X86_REG_AX, static_cast<uint16_t>((ax & 0xFF00) | 2));
      return;
    case 0x1A:
      m.dta_segment = reg16(m.uc, UC_X86_REG_DS);
      m.dta_offset = reg16(m.uc, UC_X86_REG_DX);
      return;
    case 0x2F:
      set_reg16(m.uc, UC_X86_REG_ES, m.dta_segment);
      set_reg16(m.uc, UC_X86_REG_BX, m.dta_offset);
      return;
    case 0x2A:
    case 0x2C:
      dos_clock(m, ah == 0x2A);
      return;
    case 0x30:  // version 3.30; OEM FFh, serial number 0
      set_reg16(m.uc, UC_X86_REG_AX, 0x1E03);
      set_reg16(m.uc, UC_X86_REG_BX, 0xFF00);
      set_reg16(m.uc, UC_X86_REG_CX, 0);
      return;
    case 0x3C:
    case 0x3D:
    case 0x41:
    case 0x43:
    case 0x56: {
      std::string name;
      if (!name_at(m, int_ip, UC_X86_REG_DS, UC_X86_REG_DX, &name)) return;
      uint16_t cx = reg16(m.uc, UC_X86_REG_CX);
      if (ah == 0x3C) {
        dos_reply(m, m.files->create(name, cx));
      } else if (ah == 0x3D) {
        dos_reply(m, m.files->open(name, ax & 0xFF));
      } else if (ah == 0x41) {
        dos_reply(m, m.files->remove(name));
      } else if (ah == 0x56) {
        std::string to;
        if (!name_at(m, int_ip, UC_X86_REG_ES, UC_X86_REG_DI, &to)) return;
        dos_reply(m, m.files->rename(name, to));
      } else if ((ax & 0xFF) > 1) {
        dos_return(m, false, kDosInvalidFunction);
      } else if ((ax & 0xFF) == 1) {
        dos_reply(m, m.files->set_attributes(name, cx));
      } else {
        DosResult r = m.files->get_attributes(name);
        if (r.ok()) set_reg16(m.uc, UC_X86_REG_CX, static_cast<uint16_t>(r.value));
        dos_return(m, r.ok(), r.ok() ? ax : r.error);
      }
      return;
    }
    case 0x3E:
      dos_reply(m, m.files->close(reg16(m.uc, UC_X86_REG_BX)));
      return;
    case 0x3F:
    case 0x40: {
      uint16_t handle = reg16(m.uc, UC_X86_REG_BX);
      uint16_t count = reg16(m.uc, UC_X86_REG_CX);
      if (!buffer_in_segment(m, count)) {
        bad_buffer(m, int_ip);
        return;
      }
      std::vector<uint8_t> buffer(count);
      DosResult r;
      if (ah == 0x3F) {
        r = m.files->read(handle, buffer.data(), count);
        if (r.error == kDosReadTimedOut) {
          input_timed_out(m, int_ip);
          return;
        }
        if (r.ok()) {
          if (!charge(m, r.value, int_ip)) return;
          uc_mem_write(m.uc, ds_dx(m), buffer.data(), r.value);
        }
      } else {
        if (!charge(m, count, int_ip)) return;
        uc_mem_read(m.uc, ds_dx(m), buffer.data(), count);
        r = m.files->write(handle, buffer.data(), count);
        if (!r.ok() && m.files->is_output_stream(handle)) {
          output_failed(m, handle, int_ip);
          return;
        }
      }
      dos_reply(m, r);
      return;
    }
    case 0x42: {
      uint32_t offset = uint32_t{reg16(m.uc, UC_X86_REG_CX)} << 16 | reg16(m.uc, UC_X86_REG_DX);
      DosResult r = m.files->seek(reg16(m.uc, UC_X86_REG_BX), ax & 0xFF, offset);
      if (r.ok()) set_reg16(m.uc, UC_X86_REG_DX, static_cast<uint16_t>(r.value >> 16));
      dos_reply(m, r);
      return;
    }
    case 0x47: {  // current folder: always the root, written as ""
      uint8_t drive = reg16(m.uc, UC_X86_REG_DX) & 0xFF;
      if (drive != 0 && drive != 3) {
        dos_return(m, false, kDosInvalidDrive);
        return;
      }
      uint16_t ds = reg16(m.uc, UC_X86_REG_DS), si = reg16(m.uc, UC_X86_REG_SI);
      if (!in_segment(ds, si, 1)) {
        bad_buffer(m, int_ip, ds, si);
        return;
      }
      uint8_t empty = 0;
      uc_mem_write(m.uc, linear(ds, si), &empty, 1);
      dos_return(m, true, 0x0100);
      return;
    }
    case 0x4E:
    case 0x4F:
      find(m, int_ip, ah == 0x4E);
      return;
    case 0xFF:  // not DOS's: the library's heap now ends at DX (DOS ignores it)
      m.heap_end = reg16(m.uc, UC_X86_REG_DX);
      m.next_stack_check = 0;  // the stack may be near the new end
      return;
    default:
      finish(m, RunOutcome::kUnknownInterrupt, int_ip,
             "unknown DOS function INT 21h AH=" + hex(ah, 2) + "h");
  }
}

}  // namespace runner
