// vek86: runs a .COM file on an emulated 8086 (the Unicorn CPU emulator in
// 16-bit mode) with just the DOS services the run-time library uses.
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
// DOS services: INT 20h; INT 21h functions 00h (end), 01h (read a byte with
// echo), 02h (write DL), 07h/08h (read a byte), 09h (write a "$"-ended
// string), 4Ch (end with AL), and the file services of dos_files.h on one
// host folder as drive C: (19h, 1Ah, 2Fh, 3Ch..43h, 47h, 4Eh, 4Fh, 56h),
// with 2Ah/2Ch (the host's date and time) and 30h (version 3.30).
// Reading a byte at the end of input gives 1Ah (Ctrl-Z).
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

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

// What DosIo::read returns when the run's time limit passed while it waited.
constexpr int kReadTimedOut = -2;

// Standard input and output of the emulated program, as bytes.
class DosIo {
 public:
  virtual ~DosIo() = default;
  // Reads up to n bytes of standard input; 0 at its end, -1 on error,
  // kReadTimedOut when the deadline (if one is set) passes first.
  virtual int read(uint8_t* buf, int n) = 0;
  virtual void set_deadline(std::chrono::steady_clock::time_point) {}
  // Writes to handle 1 (standard output) or 2 (standard error).
  virtual bool write(int handle, const uint8_t* data, int n) = 0;
  // Makes everything written so far visible.
  virtual bool flush() { return true; }
};

// In-memory streams for tests.
class MemoryIo : public DosIo {
 public:
  explicit MemoryIo(std::string input = "") : input_(std::move(input)) {}
  int read(uint8_t* buf, int n) override;
  bool write(int handle, const uint8_t* data, int n) override;
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  std::string input_;
  size_t position_ = 0;
  std::string out_, err_;
};

// The process's own file descriptors 0, 1 and 2; standard output is buffered
// and flushed before every read, so prompts appear before input is awaited.
class HostIo : public DosIo {
 public:
  HostIo() = default;
  HostIo(const HostIo&) = delete;
  HostIo& operator=(const HostIo&) = delete;
  ~HostIo() override;
  int read(uint8_t* buf, int n) override;
  bool write(int handle, const uint8_t* data, int n) override;
  bool flush() override;
  void set_deadline(std::chrono::steady_clock::time_point deadline) override;
  // Writes what is buffered and not yet written; async-signal-safe, for a
  // handler of a signal that ends the process.
  void flush_from_signal();

 private:
  static constexpr size_t kBufferSize = 8192;
  char pending_[kBufferSize];
  // Bytes buffered, and how many of them a flush in progress has written.
  volatile sig_atomic_t used_ = 0, written_ = 0;
  bool failed_ = false;
  bool has_deadline_ = false;
  std::chrono::steady_clock::time_point deadline_;
};

// Until `io` is destroyed, SIGINT, SIGTERM and SIGHUP first write the
// program's buffered output, then do what they did before (a handler that
// was installed runs; otherwise the process dies of the signal).
void keep_output_on_signals(HostIo& io);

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
  // Drive C.'s limits (DriveLimits in dos_files.h): the largest file, what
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
