// Test helpers: assemble module text or raw NASM in a scratch folder and run
// the image on the emulator with in-memory standard streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/machine/emulator.h"
#include "tests/support/scratch.h"

namespace runner_test {

struct Run {
  bool built = false;
  std::string build_error;  // translation or NASM messages when !built
  runner::RunResult result;
  std::string out, err;
  std::vector<uint8_t> image;
};

using Scratch = test_support::ScratchDir;

// A command run as a user runs it: its exit status and what it wrote.
struct Outcome {
  int status = 0;
  std::string out, err;
};

// Runs argv with `input` on standard input; its streams go through files in
// the scratch folder.
Outcome run_tool(const Scratch& scratch, const std::vector<std::string>& argv,
                 const std::string& input = "");

// Assembles NASM source with the run path's NASM options into an image.
bool assemble_text(const std::string& nasm, std::vector<uint8_t>* image, std::string* error);

// Translates and assembles a module, then runs it.
Run run_module(const std::string& module, const std::string& input = "",
               const std::string& tail = "", uint64_t budget = 1000000);

// Assembles raw NASM (a .COM at 100h) and runs it, with `root` as its
// drive C: ("" for none).
Run run_nasm(const std::string& nasm, uint64_t budget = 1000000, const std::string& root = "",
             const std::string& input = "");

// The same with the run's options given whole.
Run run_nasm_with(const std::string& nasm, const runner::RunOptions& options,
                  const std::string& input = "");

// A whole module around the body of main: the head, main's entry, the body,
// " RET", the `after` lines (data, further functions), then the tail with an
// EXTRN line for each name in `externs` and for _Uend.
std::string program(const std::string& body, const std::string& after = "",
                    const std::vector<std::string>& externs = {});

// The lines that print BX in decimal through putnum (which needs "_putnum"
// in the externs).
extern const char* const kPrintBx;

}  // namespace runner_test
