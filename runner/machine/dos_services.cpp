// The DOS services of the emulated machine (INT 21h): registers and
// emulated memory in and out; the files themselves are DosFiles' work.
#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <vector>

#include "runner/machine/dos_files.h"
#include "runner/machine/machine.h"

namespace runner {

namespace {

// Sets or clears the carry flag the DOS services report errors in, and AX.
void dos_return(Machine& m, bool ok, uint16_t ax) {
  set_flag(m, kCarryFlag, !ok);
  set_reg16(m, UC_X86_REG_AX, ax);
  if (!ok) m.last_error = ax;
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
  return in_segment(reg16(m, UC_X86_REG_DS), reg16(m, UC_X86_REG_DX), count);
}

uint64_t ds_dx(Machine& m) { return linear(reg16(m, UC_X86_REG_DS), reg16(m, UC_X86_REG_DX)); }

// The next byte of standard input, -1 at its end (and when the time limit
// ended the run).
int next_input(Machine& m, uint16_t int_ip) {
  uint8_t c = 0;
  int got = m.io->read(&c, 1);
  if (got == kReadTimedOut) input_timed_out(m, int_ip);
  return got == 1 ? c : -1;
}

int read_input_byte(Machine& m, uint16_t int_ip) {
  int c = next_input(m, int_ip);
  return c < 0 ? 0x1A : c;
}

void bad_buffer(Machine& m, uint16_t int_ip, uint16_t segment, uint16_t offset) {
  finish(m, RunOutcome::kBadMemory, int_ip,
         "bad memory access (DOS buffer at " + hex(segment, 4) + ":" + hex(offset, 4) +
             " outside the program's segment)");
}

void bad_buffer(Machine& m, uint16_t int_ip) {
  bad_buffer(m, int_ip, reg16(m, UC_X86_REG_DS), reg16(m, UC_X86_REG_DX));
}

// The ASCIZ name at segment:offset (DS:DX, or ES:DI for a rename's new
// name). A name without its zero in the first kMaxDosPath + 1 bytes comes
// back that long, and is refused as too long. False, with the run ended,
// when the name lies outside the program's segment.
bool name_at(Machine& m, uint16_t int_ip, int segment_reg, int offset_reg, std::string* name) {
  uint16_t segment = reg16(m, segment_reg), offset = reg16(m, offset_reg);
  uint64_t start = linear(segment, offset);
  uint64_t room = room_from(start);
  char text[kMaxDosPath + 1];
  size_t length = std::min<uint64_t>(room, sizeof text);
  if (length > 0 && !read_memory(m, start, text, length, int_ip)) return false;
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
    set_reg16(m, UC_X86_REG_CX, static_cast<uint16_t>(t.tm_year + 1900));
    set_reg16(m, UC_X86_REG_DX, static_cast<uint16_t>((t.tm_mon + 1) << 8 | t.tm_mday));
    set_reg16(m, UC_X86_REG_AX, static_cast<uint16_t>(0x2A00 | t.tm_wday));
  } else {
    set_reg16(m, UC_X86_REG_CX, static_cast<uint16_t>(t.tm_hour << 8 | t.tm_min));
    int hundredths = static_cast<int>(now.tv_nsec / 10000000);
    set_reg16(m, UC_X86_REG_DX, static_cast<uint16_t>(std::min(t.tm_sec, 59) << 8 | hundredths));
    set_reg16(m, UC_X86_REG_AX, 0x2C00);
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
  if (!read_memory(m, dta_address, dta, kDtaSize, int_ip)) return;
  DosResult r;
  if (first) {
    std::string pattern;
    if (!name_at(m, int_ip, UC_X86_REG_DS, UC_X86_REG_DX, &pattern)) return;
    r = m.files->find_first(pattern, reg16(m, UC_X86_REG_CX), dta);
  } else {
    r = m.files->find_next(dta);
  }
  if (r.ok() && !write_memory(m, dta_address, dta, kDtaSize, int_ip)) return;
  dos_reply(m, r);
}

// One call of INT 21h: the machine, where the INT stands, and AX on entry.
struct Call {
  Machine& m;
  uint16_t int_ip;
  uint16_t ax;
  uint8_t ah() const { return ax >> 8; }
  uint8_t al() const { return ax & 0xFF; }
  uint16_t reg(int r) const { return reg16(m, r); }
  void set(int r, uint16_t value) const { set_reg16(m, r, value); }
  void set_al(uint8_t value) const {
    set(UC_X86_REG_AX, static_cast<uint16_t>((ax & 0xFF00) | value));
  }
  void reply(const DosResult& r) const { dos_reply(m, r); }
  void ok(uint16_t value) const { dos_return(m, true, value); }
  void error(uint16_t code) const { dos_return(m, false, code); }
  // The ASCIZ name at DS:DX; false with the run ended when it lies outside.
  bool name(std::string* text) const {
    return name_at(m, int_ip, UC_X86_REG_DS, UC_X86_REG_DX, text);
  }
};

using Service = void (*)(const Call&);

void end_program(const Call& c) { exit_program(c.m, 0); }
void end_with_status(const Call& c) { exit_program(c.m, c.al()); }

// 01h, 07h, 08h: a byte of standard input, 01h echoing it.
void read_byte(const Call& c) {
  uint8_t byte = static_cast<uint8_t>(read_input_byte(c.m, c.int_ip));
  if (c.m.finished || (c.ah() == 0x01 && !write_output(c.m, 1, &byte, 1, c.int_ip))) return;
  c.set_al(byte);
}

void write_byte(const Call& c) {
  uint8_t byte = c.reg(UC_X86_REG_DX) & 0xFF;
  if (!write_output(c.m, 1, &byte, 1, c.int_ip)) return;
  c.set_al(byte);
}

// 06h: DL = FFh takes a waiting byte (ZF clear) or finds none (ZF set,
// AL = 0); any other DL is written.
void direct_console(const Call& c) {
  uint8_t dl = c.reg(UC_X86_REG_DX) & 0xFF;
  if (dl != 0xFF) {
    write_byte(c);
    return;
  }
  int byte = next_input(c.m, c.int_ip);
  if (c.m.finished) return;
  set_flag(c.m, kZeroFlag, byte < 0);
  c.set_al(static_cast<uint8_t>(byte < 0 ? 0 : byte));
}

// 09h: the string must end inside the program's segment, like 3Fh's and
// 40h's buffers; the scan is charged as well as the output.
void write_string(const Call& c) {
  Machine& m = c.m;
  uint64_t start = ds_dx(m), room = room_from(start);
  if (room == 0) {
    bad_buffer(m, c.int_ip);
    return;
  }
  std::vector<uint8_t> text(room);
  if (!read_memory(m, start, text.data(), text.size(), c.int_ip)) return;
  auto end = std::find(text.begin(), text.end(), '$');
  size_t length = static_cast<size_t>(end - text.begin());
  if (!charge(m, length, c.int_ip)) return;
  if (end == text.end()) {
    finish(m, RunOutcome::kBadMemory, c.int_ip,
           "bad memory access (DOS string at " + hex(c.reg(UC_X86_REG_DS), 4) + ":" +
               hex(c.reg(UC_X86_REG_DX), 4) + " has no \"$\" in the program's segment)");
    return;
  }
  if (!write_output(m, 1, text.data(), length, c.int_ip)) return;
  c.set_al('$');
}

// 0Bh: AL = FFh when a byte of standard input is waiting, else 0. The byte
// is read ahead and kept for the next read.
void input_status(const Call& c) {
  bool waiting = c.m.input->waiting();
  c.set_al(waiting ? 0xFF : 0);
}

// 0Eh: only C: exists; AL is the number of drives, A: to C:.
void select_drive(const Call& c) { c.set_al(3); }
void current_drive(const Call& c) { c.set_al(2); }

void set_dta(const Call& c) {
  c.m.dta_segment = c.reg(UC_X86_REG_DS);
  c.m.dta_offset = c.reg(UC_X86_REG_DX);
}

void get_dta(const Call& c) {
  c.set(UC_X86_REG_ES, c.m.dta_segment);
  c.set(UC_X86_REG_BX, c.m.dta_offset);
}

// 25h and 35h: the vector table. Until the program sets one, 35h gives
// F000:FF53, where a PC's BIOS keeps an IRET.
// A vector set back to that address is DOS's own again.
constexpr uint32_t kBiosIret = 0xF000FF53;

void set_vector(const Call& c) {
  uint32_t vector = uint32_t{c.reg(UC_X86_REG_DS)} << 16 | c.reg(UC_X86_REG_DX);
  c.m.vectors[c.al()] = vector;
  c.m.vector_set.set(c.al(), vector != kBiosIret);
}

void get_vector(const Call& c) {
  uint32_t vector = c.m.vector_set.test(c.al()) ? c.m.vectors[c.al()] : kBiosIret;
  c.set(UC_X86_REG_ES, static_cast<uint16_t>(vector >> 16));
  c.set(UC_X86_REG_BX, static_cast<uint16_t>(vector));
}

void date(const Call& c) { dos_clock(c.m, true); }
void time_of_day(const Call& c) { dos_clock(c.m, false); }

// 30h: version 3.30; OEM FFh, serial number 0.
void version(const Call& c) {
  c.set(UC_X86_REG_AX, 0x1E03);
  c.set(UC_X86_REG_BX, 0xFF00);
  c.set(UC_X86_REG_CX, 0);
}

// 33h: AL = 0 gives the Ctrl-Break check in DL, AL = 1 sets it from DL;
// DOS 3.3 answers AL = FFh to any other AL.
void ctrl_break(const Call& c) {
  if (c.al() == 0) {
    c.set(UC_X86_REG_DX, static_cast<uint16_t>((c.reg(UC_X86_REG_DX) & 0xFF00) | c.m.ctrl_break));
  } else if (c.al() == 1) {
    c.m.ctrl_break = (c.reg(UC_X86_REG_DX) & 0xFF) != 0;
  } else {
    c.set_al(0xFF);
  }
}

// 36h: free space of drive C: (DL 0 or 3) as clusters of 32 KiB: AX
// sectors per cluster, BX free clusters, CX bytes per sector, DX clusters;
// AX = FFFFh for any other drive.
void free_space(const Call& c) {
  uint8_t drive = c.reg(UC_X86_REG_DX) & 0xFF;
  if (drive != 0 && drive != 3) {
    c.set(UC_X86_REG_AX, 0xFFFF);
    return;
  }
  constexpr uint64_t kCluster = 32768;
  uint64_t free_bytes = 0, total_bytes = 0;
  c.m.files->space(&free_bytes, &total_bytes);
  c.set(UC_X86_REG_AX, kCluster / 512);
  c.set(UC_X86_REG_BX, static_cast<uint16_t>(std::min<uint64_t>(free_bytes / kCluster, 0xFFFE)));
  c.set(UC_X86_REG_CX, 512);
  c.set(UC_X86_REG_DX, static_cast<uint16_t>(std::min<uint64_t>(total_bytes / kCluster, 0xFFFE)));
}

// 39h, 3Ah, 3Bh, 3Ch, 3Dh, 41h, 5Bh: a name in DS:DX and the file services.
void make_folder(const Call& c) {
  std::string name;
  if (c.name(&name)) c.reply(c.m.files->make_folder(name));
}

void remove_folder(const Call& c) {
  std::string name;
  if (c.name(&name)) c.reply(c.m.files->remove_folder(name));
}

void change_folder(const Call& c) {
  std::string name;
  if (c.name(&name)) c.reply(c.m.files->change_folder(name));
}

void create(const Call& c) {
  std::string name;
  if (c.name(&name)) c.reply(c.m.files->create(name, c.reg(UC_X86_REG_CX)));
}

void create_new(const Call& c) {
  std::string name;
  if (c.name(&name)) c.reply(c.m.files->create_new(name, c.reg(UC_X86_REG_CX)));
}

void open(const Call& c) {
  std::string name;
  if (c.name(&name)) c.reply(c.m.files->open(name, c.al()));
}

void remove(const Call& c) {
  std::string name;
  if (c.name(&name)) c.reply(c.m.files->remove(name));
}

void close(const Call& c) { c.reply(c.m.files->close(c.reg(UC_X86_REG_BX))); }

// 3Fh and 40h: the buffer at DS:DX must lie inside the program's segment.
void read_or_write(const Call& c) {
  Machine& m = c.m;
  uint16_t handle = c.reg(UC_X86_REG_BX);
  uint16_t count = c.reg(UC_X86_REG_CX);
  if (!buffer_in_segment(m, count)) {
    bad_buffer(m, c.int_ip);
    return;
  }
  std::vector<uint8_t> buffer(count);
  DosResult r;
  if (c.ah() == 0x3F) {
    r = m.files->read(handle, buffer.data(), count);
    if (r.error == kDosReadTimedOut) {
      input_timed_out(m, c.int_ip);
      return;
    }
    if (r.ok()) {
      if (!charge(m, r.value, c.int_ip)) return;
      if (!write_memory(m, ds_dx(m), buffer.data(), r.value, c.int_ip)) return;
    }
  } else {
    if (!charge(m, count, c.int_ip)) return;
    if (!read_memory(m, ds_dx(m), buffer.data(), count, c.int_ip)) return;
    r = m.files->write(handle, buffer.data(), count);
    if (!r.ok() && m.files->is_output_stream(handle)) {
      output_failed(m, handle, c.int_ip);
      return;
    }
  }
  c.reply(r);
}

void seek(const Call& c) {
  uint32_t offset = uint32_t{c.reg(UC_X86_REG_CX)} << 16 | c.reg(UC_X86_REG_DX);
  DosResult r = c.m.files->seek(c.reg(UC_X86_REG_BX), c.al(), offset);
  if (r.ok()) c.set(UC_X86_REG_DX, static_cast<uint16_t>(r.value >> 16));
  c.reply(r);
}

// 43h: AL = 0 gives the attributes in CX, AL = 1 sets them from CX.
void attributes(const Call& c) {
  std::string name;
  if (!c.name(&name)) return;
  if (c.al() > 1) {
    c.error(kDosInvalidFunction);
  } else if (c.al() == 1) {
    c.reply(c.m.files->set_attributes(name, c.reg(UC_X86_REG_CX)));
  } else {
    DosResult r = c.m.files->get_attributes(name);
    if (r.ok()) c.set(UC_X86_REG_CX, static_cast<uint16_t>(r.value));
    dos_return(c.m, r.ok(), r.ok() ? c.ax : r.error);
  }
}

// 44h: device information and the IOCTL queries a C library makes.
void ioctl(const Call& c) {
  uint16_t handle = c.reg(UC_X86_REG_BX);
  DosFiles& files = *c.m.files;
  switch (c.al()) {
    case 0x00: {  // device information in DX
      DosResult r = files.device_info(handle);
      if (r.ok()) c.set(UC_X86_REG_DX, static_cast<uint16_t>(r.value));
      c.reply(r);
      return;
    }
    case 0x01: {  // set device information: only a device's, and nothing to keep
      DosResult r = files.device_info(handle);
      if (!r.ok() || !(r.value & 0x80)) {
        c.error(r.ok() ? kDosInvalidFunction : r.error);
        return;
      }
      c.ok(c.ax);
      return;
    }
    case 0x06:  // input and output status: ready
    case 0x07:
      if (!files.valid(handle)) {
        c.error(kDosInvalidHandle);
        return;
      }
      c.ok(static_cast<uint16_t>((c.ax & 0xFF00) | 0xFF));
      return;
    case 0x08:    // removable? drive C: is fixed
    case 0x09: {  // remote? no
      uint8_t drive = handle & 0xFF;
      if (drive != 0 && drive != 3) {
        c.error(kDosInvalidDrive);
        return;
      }
      if (c.al() == 0x09) c.set(UC_X86_REG_DX, 0);
      c.ok(c.al() == 0x08 ? 1 : c.ax);
      return;
    }
    case 0x0A:  // handle remote? no
      if (!files.valid(handle)) {
        c.error(kDosInvalidHandle);
        return;
      }
      c.set(UC_X86_REG_DX, 0);
      c.ok(c.ax);
      return;
    default:
      c.error(kDosInvalidFunction);
  }
}

void duplicate(const Call& c) { c.reply(c.m.files->duplicate(c.reg(UC_X86_REG_BX))); }

void force_duplicate(const Call& c) {
  DosResult r = c.m.files->force_duplicate(c.reg(UC_X86_REG_BX), c.reg(UC_X86_REG_CX));
  dos_return(c.m, r.ok(), r.ok() ? c.ax : r.error);
}

// 47h: the current folder of drive C: (DL 0 or 3), without the drive and
// the first backslash, at DS:SI.
void current_folder(const Call& c) {
  Machine& m = c.m;
  uint8_t drive = c.reg(UC_X86_REG_DX) & 0xFF;
  if (drive != 0 && drive != 3) {
    c.error(kDosInvalidDrive);
    return;
  }
  uint16_t ds = c.reg(UC_X86_REG_DS), si = c.reg(UC_X86_REG_SI);
  std::string path = m.files->current_folder();
  if (!in_segment(ds, si, static_cast<uint32_t>(path.size() + 1))) {
    bad_buffer(m, c.int_ip, ds, si);
    return;
  }
  if (!write_memory(m, linear(ds, si), path.c_str(), path.size() + 1, c.int_ip)) return;
  c.ok(0x0100);
}

// 48h, 49h, 4Ah: the memory blocks.
void allocate(const Call& c) {
  uint16_t result = 0;
  uint16_t error = c.m.memory.allocate(c.reg(UC_X86_REG_BX), &result);
  if (error) c.set(UC_X86_REG_BX, result);
  dos_return(c.m, error == 0, error ? error : result);
}

void release(const Call& c) {
  uint16_t error = c.m.memory.release(c.reg(UC_X86_REG_ES));
  dos_return(c.m, error == 0, error ? error : c.ax);
}

void resize(const Call& c) {
  uint16_t largest = 0;
  uint16_t error = c.m.memory.resize(c.reg(UC_X86_REG_ES), c.reg(UC_X86_REG_BX), &largest);
  if (error == kDosInsufficientMemory) c.set(UC_X86_REG_BX, largest);
  dos_return(c.m, error == 0, error ? error : c.ax);
}

// 4Bh: no other program can run; DOS answers so when there is no memory
// for it, and the program holds all there is.
void execute(const Call& c) { c.error(kDosInsufficientMemory); }

// 4Dh: no child program ever ended: a normal end with status 0.
void child_status(const Call& c) { c.set(UC_X86_REG_AX, 0); }

// 51h and 62h: the PSP's segment.
void psp(const Call& c) { c.set(UC_X86_REG_BX, kProgramSegment); }

// 57h: AL = 0 gives a file's date (DX) and time (CX), AL = 1 sets them.
void file_stamp(const Call& c) {
  uint16_t handle = c.reg(UC_X86_REG_BX);
  if (c.al() == 0) {
    DosStamp stamp;
    DosResult r = c.m.files->file_stamp(handle, &stamp);
    if (r.ok()) {
      c.set(UC_X86_REG_CX, stamp.time);
      c.set(UC_X86_REG_DX, stamp.date);
    }
    dos_return(c.m, r.ok(), r.ok() ? c.ax : r.error);
  } else if (c.al() == 1) {
    DosStamp stamp{c.reg(UC_X86_REG_CX), c.reg(UC_X86_REG_DX)};
    DosResult r = c.m.files->set_file_stamp(handle, stamp);
    dos_return(c.m, r.ok(), r.ok() ? c.ax : r.error);
  } else {
    c.error(kDosInvalidFunction);
  }
}

void rename(const Call& c) {
  std::string from, to;
  if (!c.name(&from) || !name_at(c.m, c.int_ip, UC_X86_REG_ES, UC_X86_REG_DI, &to)) return;
  c.reply(c.m.files->rename(from, to));
}

// 59h: the last error; class 0Dh (unknown), action 04h (abort), locus 01h
// (unknown).
void extended_error(const Call& c) {
  c.set(UC_X86_REG_AX, c.m.last_error);
  c.set(UC_X86_REG_BX, 0x0D04);
  c.set(UC_X86_REG_CX, static_cast<uint16_t>((c.reg(UC_X86_REG_CX) & 0x00FF) | 0x0100));
}

void find_first(const Call& c) { find(c.m, c.int_ip, true); }
void find_next(const Call& c) { find(c.m, c.int_ip, false); }

// FFh is not DOS's (DOS ignores it): the library's heap now ends at DX.
void heap_end(const Call& c) {
  c.m.heap_end = c.reg(UC_X86_REG_DX);
  c.m.next_stack_check = 0;  // the stack may be near the new end
}

// The services by function number (AH); the others are not provided.
struct Entry {
  uint8_t function;
  Service service;
};
constexpr Entry kServices[] = {
    {0x00, end_program},
    {0x01, read_byte},
    {0x02, write_byte},
    {0x06, direct_console},
    {0x07, read_byte},
    {0x08, read_byte},
    {0x09, write_string},
    {0x0B, input_status},
    {0x0E, select_drive},
    {0x19, current_drive},
    {0x1A, set_dta},
    {0x25, set_vector},
    {0x2A, date},
    {0x2C, time_of_day},
    {0x2F, get_dta},
    {0x30, version},
    {0x33, ctrl_break},
    {0x35, get_vector},
    {0x36, free_space},
    {0x39, make_folder},
    {0x3A, remove_folder},
    {0x3B, change_folder},
    {0x3C, create},
    {0x3D, open},
    {0x3E, close},
    {0x3F, read_or_write},
    {0x40, read_or_write},
    {0x41, remove},
    {0x42, seek},
    {0x43, attributes},
    {0x44, ioctl},
    {0x45, duplicate},
    {0x46, force_duplicate},
    {0x47, current_folder},
    {0x48, allocate},
    {0x49, release},
    {0x4A, resize},
    {0x4B, execute},
    {0x4C, end_with_status},
    {0x4D, child_status},
    {0x4E, find_first},
    {0x4F, find_next},
    {0x51, psp},
    {0x56, rename},
    {0x57, file_stamp},
    {0x59, extended_error},
    {0x5B, create_new},
    {0x62, psp},
    {0xFF, heap_end},
};

struct ServiceTable {
  std::array<Service, 256> by_function{};
  constexpr ServiceTable() {
    for (const Entry& e : kServices) by_function[e.function] = e.service;
  }
};
constexpr ServiceTable kTable;

}  // namespace

// What one folder entry read costs the budget: 0.5 to 1.8 us of the host's
// time as measured, some 300 instructions' worth. Uncharged, a loop that
// opened a missing name in a folder of 100 entries took 1.1 s under a
// budget of 100,000 (an hour and more at the default budget); charged, the
// default budget ends it in half a second.
constexpr uint64_t kEntryScanCost = 300;

void dos_service(Machine& m, uint16_t int_ip) {
  Call call{m, int_ip, reg16(m, UC_X86_REG_AX)};
  if (Service service = kTable.by_function[call.ah()]) {
    service(call);
  } else {
    unknown_service(m, 0x21, call.ah(), int_ip);
  }
  uint64_t scanned = m.files ? m.files->take_scanned() : 0;
  if (scanned != 0 && !m.finished) charge(m, kEntryScanCost * scanned, int_ip);
}

}  // namespace runner
