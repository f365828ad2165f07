// Small host helpers shared by the command-line tools: whole-file reads and
// writes, running a child process, and the one NASM invocation.
#pragma once

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace runner {

// Holds descriptors 0, 1 and 2 from the start: one that is closed is opened
// on /dev/null, so that no folder or file the tool opens later takes its
// number and receives what is meant for the stream. The output streams are
// held read-only, so that a write to a closed one still fails as before.
// False when /dev/null cannot be opened.
bool hold_standard_descriptors();

bool read_file(const std::string& path, std::string* contents);

// Reads a file of at most `limit` bytes, looking at its size before reading
// (a device or a pipe is read up to one byte past the limit). With
// `regular_only`, a device or a FIFO is refused before it is read; the open
// never waits for a FIFO's writer. On failure `error` says why: "cannot
// read PATH", "PATH is a folder", "PATH is not a regular file", "PATH is
// larger than N bytes".
bool read_input_file(const std::string& path, size_t limit, std::string* contents,
                     std::string* error, bool regular_only = false);
bool write_file(const std::string& path, const std::string& contents);

// What run_program returns for a child it killed at its deadline.
constexpr int kProgramTimedOut = -2;

// Runs argv[0] (searched on PATH when it has no "/") with standard input,
// output and error redirected to the named files ("" keeps the parent's).
// Returns the exit status, or -1 when the program could not be started or
// was killed by a signal. While the child runs its process id is kept in
// `*running` (when given), so that a signal handler can stop it. With a
// `deadline`, a child still running then is killed (kProgramTimedOut).
int run_program(const std::vector<std::string>& argv, const std::string& stdin_path,
                const std::string& stdout_path, const std::string& stderr_path,
                volatile sig_atomic_t* running = nullptr,
                const std::chrono::steady_clock::time_point* deadline = nullptr);

// The NASM options: a flat binary and no optimisation, so every instruction
// keeps the size the module's "$+n" jumps count on (the translation also
// writes SHORT and NEAR explicitly). PROLOG.H selects CPU 8086.
const std::vector<std::string>& nasm_options();

// Assembles `asm_path` into `com_path` (and a listing when `listing_path` is
// not empty). NASM's messages go to `messages_path`. Returns NASM's status.
int assemble(const std::string& asm_path, const std::string& com_path,
             const std::string& listing_path, const std::string& messages_path,
             volatile sig_atomic_t* running = nullptr,
             const std::chrono::steady_clock::time_point* deadline = nullptr);

}  // namespace runner
