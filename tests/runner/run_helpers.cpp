/*
 * Builds .COM images from assembly text and runs them on the emulator with streams held in memory.
 * Module text is translated first, while raw NASM only gets a short head; both then go through
 * assemble_text. A Run is marked built only once it has an image, so callers check that before
 * they look at the result. run_tool stands apart: it starts a real command and passes its streams
 * through files.
 */
#include "run_helpers.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "runner/tools.h"
#include "runner/translate/translate.h"

namespace runner_test {

const char* const kPrintBx =
    " PUSH BX  ;\n"
    " MOV AL,1\n"
    " CALL _putnum\n"
    " ADD SP,2\n";

// On failure *error receives NASM's messages and *image is left as it was. A zero status without a
// readable output file also counts as failure.
bool assemble_text(const std::string& nasm, std::vector<uint8_t>* image, std::string* error) {
  Scratch scratch;
  runner::write_file(scratch.path("in.asm"), nasm);
  int status = runner::assemble(scratch.path("in.asm"), scratch.path("out.com"), "",
                                scratch.path("nasm.txt"));
  std::string bytes;
  if (status != 0 || !runner::read_file(scratch.path("out.com"), &bytes)) {
    runner::read_file(scratch.path("nasm.txt"), error);
    return false;
  }
  image->assign(bytes.begin(), bytes.end());
  return true;
}

namespace {

// Expects run.image to be filled already. The output is copied after run_com returns, since io
// lives only as long as this call.
Run run_image(Run run, const std::string& input, const std::string& tail, uint64_t budget,
              const std::string& root = "") {
  runner::MemoryIo io(input);
  runner::RunOptions options;
  options.budget = budget;
  options.tail = tail;
  options.root = root;
  run.result = runner::run_com(run.image, options, io);
  run.out = io.out();
  run.err = io.err();
  return run;
}

}  // namespace

Outcome run_tool(const Scratch& scratch, const std::vector<std::string>& argv,
                 const std::string& input) {
  // The file names are fixed, so calls that share a scratch folder share these files; the output
  // is read into the Outcome before returning.
  runner::write_file(scratch.path("stdin"), input);
  Outcome o;
  o.status = runner::run_program(argv, scratch.path("stdin"), scratch.path("stdout"),
                                 scratch.path("stderr"));
  runner::read_file(scratch.path("stdout"), &o.out);
  runner::read_file(scratch.path("stderr"), &o.err);
  return o;
}

Run run_module(const std::string& module, const std::string& input, const std::string& tail,
               uint64_t budget) {
  Run run;
  runner::Translation t = runner::translate_module(module, RUNTIME_DIR);
  if (!t.ok) {
    run.build_error = t.error;
    return run;
  }
  if (!assemble_text(t.text, &run.image, &run.build_error)) return run;
  run.built = true;
  return run_image(run, input, tail, budget);
}

Run run_nasm_with(const std::string& nasm, const runner::RunOptions& options,
                  const std::string& input) {
  Run run;
  // ORG 100h makes label addresses agree with where a .COM is loaded, so the first instruction is
  // at offset 0100h.
  if (!assemble_text("CPU 8086\nBITS 16\nORG 100h\n" + nasm, &run.image, &run.build_error)) {
    return run;
  }
  run.built = true;
  runner::MemoryIo io(input);
  run.result = runner::run_com(run.image, options, io);
  run.out = io.out();
  run.err = io.err();
  return run;
}

Run run_nasm(const std::string& nasm, uint64_t budget, const std::string& root,
             const std::string& input) {
  runner::RunOptions options;
  options.budget = budget;
  options.root = root;
  return run_nasm_with(nasm, options, input);
}

std::string program(const std::string& body, const std::string& after,
                    const std::vector<std::string>& externs) {
  // The RET ends main before the `after` lines, so data placed there is not run as code. _VEK1 is
  // taken here, so bodies must number their labels from another value.
  std::string text = " INCLUDE PROLOG.H\n_VEK1:\n PUBLIC _main\n_main:\n" + body + " RET\n" + after;
  for (const std::string& name : externs) text += " EXTRN " + name + ":NEAR\n";
  return text + " EXTRN _Uend:NEAR\n INCLUDE EPILOG.H\n END\n";
}

}  // namespace runner_test
