#include "runner/machine/machine.h"

#include <cstdio>

namespace runner {

std::string hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

void finish(Machine& m, RunOutcome outcome, uint16_t ip, const std::string& what) {
  m.finished = true;
  m.result.outcome = outcome;
  m.result.cs = reg16(m.uc, UC_X86_REG_CS);
  m.result.ip = ip;
  if (outcome != RunOutcome::kExited) {
    m.result.message = what + " at CS:IP " + hex(m.result.cs, 4) + ":" + hex(ip, 4);
  }
  uc_emu_stop(m.uc);
}

void budget_exhausted(Machine& m, uint16_t ip) {
  finish(m, RunOutcome::kTimedOut, ip,
         "timed out after " + std::to_string(m.budget) + " instructions");
}

bool charge(Machine& m, uint64_t units, uint16_t int_ip) {
  m.charged += units;
  if (m.executed + m.charged <= m.budget) return true;
  budget_exhausted(m, int_ip);
  return false;
}

void exit_program(Machine& m, int status) {
  m.result.status = status & 255;
  finish(m, RunOutcome::kExited, reg16(m.uc, UC_X86_REG_IP), "");
}

}  // namespace runner
