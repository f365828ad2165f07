// vek86: runs a .COM file on an emulated 8086 (the Unicorn CPU emulator in
// 16-bit mode) with the DOS 3.3 services C run times use.
//
// The machine: one 64 KB segment at 1000h holding a minimal PSP (INT 20h at
// offset 0, the command tail at 80h) and the image at 100h; CS = DS = ES = SS
// = 1000h, SP = FFFEh with a zero word on the stack, CX = 00FFh as DOS leaves
// it. Offsets wrap at 64 KB as on an 8086: the first 4 KB of the segment
// appear again right after it (linear 20000h-20FFFh), so a word at FFFFh or
// an instruction running past FFFFh continues at offset 0. Nothing else is
// mapped, so a far access outside the segment is a bad memory access.
//
// Every instruction is checked before it runs: one the 8086 does not have
// ends the run as an invalid instruction. HLT ends it as halted. A stack that
// comes down into the program's image (below 100h + its size) or wraps below
// zero ends it as a stack overflow, at the instruction after the push that
// crossed the line. The instruction budget counts instructions and other
// work alike: a DOS service costs one instruction per byte it moves or
// scans, and an instruction translated a fifth time or more (the program
// keeps writing into its code) 1,000 each time.
//
// DOS services: INT 20h, INT 21h through a table by the function number
// (dos_services.cpp; the files on one host folder as drive C: are
// dos_files.h's), the BIOS's INT 10h, 16h and 1Ah (bios_services.cpp).
// Reading a byte at the end of input gives 1Ah (Ctrl-Z).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/machine/dos_io.h"

namespace runner {

// Exit statuses of vek86 (and of vekrun) when the program does not end by
// itself. A program's own status can take any value 0..255, so each of these
// also comes with a message on standard error that starts with the tool name.
constexpr int kStatusOutputFailed = 113;      // the program's output could not be written
constexpr int kStatusHalted = 114;            // HLT: nothing would ever wake the CPU
constexpr int kStatusStackOverflow = 115;     // the stack ran into the image or wrapped
constexpr int kStatusUsage = 120;             // bad command line, unreadable or oversized .COM
constexpr int kStatusTimedOut = 121;          // the instruction budget or the time limit ran out
constexpr int kStatusDivideError = 122;       // DIV/IDIV by zero or quotient overflow
constexpr int kStatusBadMemory = 123;         // access outside the program's segment
constexpr int kStatusUnknownInterrupt = 124;  // an interrupt or DOS function not provided
constexpr int kStatusCpuFault = 125;          // invalid instruction or another CPU exception

constexpr uint64_t kDefaultBudget = 300000000;  // instructions
constexpr uint16_t kProgramSegment = 0x1000;
constexpr size_t kMaxImageSize = 0xFE00;  // leaves room for a stack below FFFEh
constexpr size_t kMaxTail = 126;

enum class RunOutcome {
  kExited,
  kTimedOut,
  kDivideError,
  kBadMemory,
  kUnknownInterrupt,
  kCpuFault,
  kHalted,
  kStackOverflow,
  kOutputFailed,
  kLoadError,
};

struct RunOptions {
  uint64_t budget = kDefaultBudget;
  unsigned seconds = 0;  // wall-clock limit; 0 for none
  std::string tail;      // the command tail as DOS stores it, e.g. " a b"
  std::string root;      // the host folder that is drive C:; "" for none
  // "NAME=VALUE" for the DOS environment, beside COMSPEC and PATH.
  std::vector<std::string> environment;
  std::string program_name = "PROG.COM";  // as the environment names it, on C:
  bool strict = false;                    // a service not provided ends the run (124)
  bool profile = false;                   // count the instructions run at each address
  const char* tool = "vek86";             // the name its messages start with
  // When the wall-clock limit started; unset, the start of the run. vekrun
  // starts it before compiling, so that its limit covers every step.
  std::chrono::steady_clock::time_point started{};
  // The limits of drive C: (DriveLimits in dos_files.h): the largest file, what
  // the run may write in all, and whether files with other links are used.
  uint64_t file_size_limit = uint64_t{32} << 20;
  uint64_t write_limit = uint64_t{256} << 20;
  bool linked_files = false;
};

struct RunResult {
  RunOutcome outcome = RunOutcome::kLoadError;
  int status = 0;             // the program's exit status when it exited
  uint16_t cs = 0, ip = 0;    // where a fault or the time-out happened
  std::string message;        // for every outcome but kExited
  uint64_t instructions = 0;  // instructions executed (a REP once per repetition)
  uint64_t charged = 0;       // what the budget charged beside them
  // With RunOptions::profile: the instructions run at each offset of the
  // program's segment, and those run outside it (the environment's block).
  std::vector<uint64_t> profile;
  uint64_t profile_outside = 0;
};

RunResult run_com(const std::vector<uint8_t>& image, const RunOptions& options, DosIo& io);

// The exit status that stands for a run's result.
int exit_status(const RunResult& result);

}  // namespace runner
