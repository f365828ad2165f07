// COMPARO: compares two text files line by line.
//
// Usage: COMPARO file1 file2. Every pair of lines that differ is reported on
// standard output as
//   Line <n> in <file1>
//   <the first file's line, as read>
//   Line <n> in <file2>
//   <the second file's line, as read>
// and when one file ends before the other, a note names it. Lines are read
// in text mode in pieces of at most 255 characters, each piece numbered as
// a line of its own.
#pragma once

#include "platform/platform.h"

namespace comparo {

// Runs the whole program on the platform's arguments and files; returns the
// exit status: 0 after a completed comparison, 1 after a diagnostic or when
// the report could not be written.
int run(dos::Platform& platform);

}  // namespace comparo
