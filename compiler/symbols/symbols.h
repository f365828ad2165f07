// The symbol area: the local table of variable-length entries and the 200
// hashed global slots, with one record layout (see compilation.h).
#pragma once

#include "compiler/compilation.h"
#include "compiler/source/scan.h"

namespace vek {

// Record accessors.
inline int identity(const uint8_t* e) { return e[kIdentityOffset]; }
inline int type(const uint8_t* e) { return e[kTypeOffset]; }
inline int storage_class(const uint8_t* e) { return e[kClassOffset]; }
int get_value(const uint8_t* address, int width);
void put_value(int value, uint8_t* address, int width);
inline int value(const uint8_t* e) { return get_value(e + kValueOffset, 2); }
inline void set_value(uint8_t* e, int v) { put_value(v, e + kValueOffset, 2); }
inline void set_identity(uint8_t* e, int v) { e[kIdentityOffset] = uint8_t(v); }
inline void set_type(uint8_t* e, int v) { e[kTypeOffset] = uint8_t(v); }
inline void set_storage_class(uint8_t* e, int v) { e[kClassOffset] = uint8_t(v); }
// The record's name as a terminated string (at most 8 characters).
void entry_name(const uint8_t* e, char* buf);

inline uint8_t* local_start(Compilation& c) { return c.symbols.area.data(); }
inline uint8_t* global_start(Compilation& c) { return c.symbols.area.data() + kLocalTableSize; }

enum Table { kGlobalTable, kLocalTable };

uint8_t* find_global(Compilation& c, const char* name);
uint8_t* find_local(Compilation& c, const char* name);
uint8_t* add_symbol(Compilation& c, const char* name, int identity, int type, int value,
                    Table table, int storage_class);
uint8_t* next_local_entry(uint8_t* entry);
// Empties the local table; cut_locals makes `top` its new top (the entries
// below it stay, the index is made again from them).
void clear_locals(Compilation& c);
void cut_locals(Compilation& c, uint8_t* top);
// Equal on the first 8 characters, or up to a point where both stop being
// part of a name (the terminator of a slot, the length byte of a local).
// In line: every name in an expression is compared along a search.
inline bool names_equal(const char* a, const char* b) {
  constexpr int kSignificant = kNameSize - 1;
  int k = 0;
  while (k < kSignificant && a[k] == b[k] && static_cast<signed char>(a[k]) >= ' ') ++k;
  if (k == kSignificant) return true;
  return !is_alnum(a[k]) && !is_alnum(b[k]);
}
// What a hashed search found: the slot that holds the name (found), or the
// empty slot where it would go, or no slot at all when the table is full.
struct SearchResult {
  uint8_t* slot;
  bool found;
};
SearchResult hashed_search(const char* name, uint8_t* table, int entry_size,
                           const uint8_t* end_bound, int count, int name_offset);

}  // namespace vek
