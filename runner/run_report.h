// What vek86 and vekrun share on top of the machine: the run options of
// their command lines, and what they write after a run when asked to count
// (-c) or to profile (-p).
#pragma once

#include <string>
#include <vector>

#include "runner/machine/emulator.h"
#include "runner/translate/listing.h"

namespace runner {

// Takes the run option at argv[i]: "-b BUDGET" (instructions, at least 1),
// "-t SECONDS" (1 to 86400), "-d DIR", "-e NAME=VALUE", "-f MIB" (the
// largest file on drive C:, 1 to 4096 MiB), "-w MIB" (what a run may write
// there, 1 to 1048576 MiB), "-l" (files with more than one link used),
// "-s" (strict) (into `options`) or "-c" (into `*count`). Returns the number of words it
// took, 0 when argv[i] is none of these or its value is bad.
int parse_run_option(int argc, char** argv, int i, RunOptions* options, bool* count);

// The largest NASM listing -p reads.
constexpr size_t kMaxListingSize = 64u << 20;

// The name the environment gives a program run from `path`: its last
// component in upper case, with `extension` in place of its own when given
// ("prog.c", ".COM" -> "PROG.COM").
std::string dos_program_name(const std::string& path, const std::string& extension = "");

// Builds a DOS command tail from program arguments: " a b c", "" for none;
// an argument that is empty or holds a blank or tab, and no double quote,
// is written in double quotes (" a \"b c\" \"\""), which the start-up
// takes out again.
std::string command_tail(const std::vector<std::string>& args);

// "instructions executed: N, DOS bytes: M" and a line feed: N instructions
// (a REP string instruction once per repetition), M what the budget
// charged beside them, so that a budget of N + M lets the run end.
std::string count_line(const RunResult& result);

// The instructions run in each function of `labels` (those the run
// reached), highest first, with their share of all, then the count line.
std::string profile_text(const RunResult& result, const std::vector<FunctionLabel>& labels);

}  // namespace runner
