// The BIOS services DOS C programs call most: INT 10h AH=0Eh (teletype, to
// standard output), INT 16h AH=00h/01h (keyboard, from standard input) and
// INT 1Ah AH=00h (ticks since midnight, from the host clock).
#include <ctime>

#include "runner/machine/machine.h"

namespace runner {
namespace {

void teletype(Machine& m, uint16_t int_ip) {
  uint8_t byte = reg16(m, UC_X86_REG_AX) & 0xFF;
  write_output(m, 1, &byte, 1, int_ip);
}

// AH=00h waits for a key: the next byte of standard input in AL, scan code
// 0 in AH; at the end of input Ctrl-Z (1Ah). AH=01h tells whether one is
// waiting (ZF clear, AX the key) without taking it.
void keyboard(Machine& m, uint8_t ah, uint16_t int_ip) {
  if (ah == 0x01) {
    int key = m.input->peek();
    set_flag(m, kZeroFlag, key < 0);
    if (key >= 0) set_reg16(m, UC_X86_REG_AX, static_cast<uint16_t>(key));
    return;
  }
  uint8_t byte = 0;
  int got = m.input->read(&byte, 1);
  if (got == kReadTimedOut) {
    input_timed_out(m, int_ip);
    return;
  }
  set_reg16(m, UC_X86_REG_AX, got == 1 ? byte : 0x1A);
}

// Ticks since local midnight, 1,573,040 a day (about 18.2 a second).
void clock_ticks(Machine& m) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm t{};
  localtime_r(&now.tv_sec, &t);
  uint64_t hundredths = (uint64_t(t.tm_hour) * 3600 + t.tm_min * 60 + t.tm_sec) * 100 +
                        static_cast<uint64_t>(now.tv_nsec / 10000000);
  uint32_t ticks = static_cast<uint32_t>(hundredths * 1573040 / 8640000);
  set_reg16(m, UC_X86_REG_CX, static_cast<uint16_t>(ticks >> 16));
  set_reg16(m, UC_X86_REG_DX, static_cast<uint16_t>(ticks));
  set_reg16(m, UC_X86_REG_AX, 0);  // AL: midnight has not passed since the last call
}

}  // namespace

void bios_service(Machine& m, uint8_t interrupt, uint16_t int_ip) {
  uint8_t ah = reg16(m, UC_X86_REG_AX) >> 8;
  if (interrupt == 0x10 && ah == 0x0E) {
    teletype(m, int_ip);
  } else if (interrupt == 0x16 && (ah == 0x00 || ah == 0x01)) {
    keyboard(m, ah, int_ip);
  } else if (interrupt == 0x1A && ah == 0x00) {
    clock_ticks(m);
  } else {
    unknown_service(m, interrupt, ah, int_ip);
  }
}

}  // namespace runner
