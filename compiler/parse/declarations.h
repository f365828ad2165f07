// Declarations of variables: file level, extern, and block-local.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// 1 when a declaration was compiled; 0 when the text starts none.
int declare_global(Compilation& c, int storage_class);
// The same, with int meant where no type word is written (`of_int`: after
// a type name reported unknown).
int declare_globals(Compilation& c, int storage_class, bool of_int);
void declare_local(Compilation& c);
// Writes the data of C's definitions without initialiser that wait for the
// module's next text (see TentativeDefinition): before any other text.
void write_tentatives(Compilation& c);
// What a definition's data came to: the identity the object ends with and
// the bytes written.
struct DataWritten {
  int identity;
  int bytes;
};
DataWritten global_initialiser(Compilation& c, int size, int identity, int dimension,
                               const char* name, bool is_public);
// The label and data of an array of pointers of `length` elements (-1
// unsized), from its initialiser: strings or constants.
DataWritten pointer_array_data(Compilation& c, int length, const char* name, bool is_public);

}  // namespace vek
