// The symbol area: the local table of variable-length entries and the global
// records (199 hashed slots, then the others in their order), with one
// record layout (see compilation.h).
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
// The record's name as written (at most 31 characters) into buf
// (kSymbolNameSize bytes), terminated. The module text writes its
// significant characters (Emitter::name_length).
void entry_name(const uint8_t* e, char* buf);

// The characters that tell two names apart: 8 in the dialect, 31 in C.
inline int significant_characters(const Compilation& c) {
  return c.options.c_mode ? kCSignificant : kDialectSignificant;
}
// Scans a name into buf (kSymbolNameSize bytes): its first 31 characters.
inline bool scan_symbol_name(Compilation& c, char* buf) { return scan_name(c, buf, kCSignificant); }

inline uint8_t* local_start(Compilation& c) { return c.symbols.locals.data(); }
inline uint8_t* global_start(Compilation& c) { return c.symbols.globals.data(); }

enum Table { kGlobalTable, kLocalTable };

uint8_t* find_global(Compilation& c, const char* name);
uint8_t* find_local(Compilation& c, const char* name);
uint8_t* add_symbol(Compilation& c, const char* name, int identity, int type, int value,
                    Table table, int storage_class);
uint8_t* next_local_entry(uint8_t* entry);
// Calls visit for every global record in the order of the module tail: the
// hashed slots, then the others as they came.
template <typename Visit>
void for_each_global(Compilation& c, Visit visit) {
  uint8_t* slot = global_start(c);
  // The last slot is never filled by the hashed search.
  for (int i = 0; i < kGlobalSlots - 1; ++i, slot += kGlobalSlotSize) {
    if (slot[0] != 0) visit(slot);
  }
  for (auto& record : c.symbols.more_globals) visit(record.data());
}
// Empties the local table; cut_locals makes `top` its new top (the entries
// below it stay, the index is made again from them).
void clear_locals(Compilation& c);
void cut_locals(Compilation& c, uint8_t* top);
// Equal on the first `significant` characters, or up to a point where both
// stop being part of a name (the terminator of a slot, the length byte of a
// local). In line: every name in an expression is compared along a search.
// name_match says how many characters matched, -1 for names not equal.
inline int name_match(const char* a, const char* b, int significant) {
  int k = 0;
  while (k < significant && a[k] == b[k] && static_cast<signed char>(a[k]) >= ' ') ++k;
  if (k == significant) return k;
  return !is_alnum(a[k]) && !is_alnum(b[k]) ? k : -1;
}
inline bool names_equal(const char* a, const char* b, int significant = kDialectSignificant) {
  return name_match(a, b, significant) >= 0;
}
// What a hashed search found: the slot that holds the name (found), or the
// empty slot where it would go, or no slot at all when the table is full.
struct SearchResult {
  uint8_t* slot;
  bool found;
};
SearchResult hashed_search(const char* name, uint8_t* table, int entry_size,
                           const uint8_t* end_bound, int count, int name_offset,
                           int significant = kDialectSignificant);

}  // namespace vek
