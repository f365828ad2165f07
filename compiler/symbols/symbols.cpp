// The symbol area: a stack of variable-length local entries and the hashed
// global slots. The same hashed search serves the macro name table.
#include "compiler/symbols/symbols.h"

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/source/scan.h"

namespace vek {

namespace {
constexpr int kSignificant = kNameSize - 1;  // 8
constexpr int kHeaderSize = kNameOffset;     // identity, type, class, value

// h = 2h + c over the name's significant characters, in 16 bits with
// wrap-around. Only the first 8 count, as in the comparison, so that a
// longer name (NOVEKARGC) finds the entry stored under its first 8.
uint16_t name_hash(const char* name) {
  uint16_t h = 0;
  for (int k = 0; k < kSignificant && name[k] != 0; ++k) {
    h = static_cast<uint16_t>(2 * h + static_cast<unsigned char>(name[k]));
  }
  return h;
}

// With the global slots nearly full, a search may probe a long run of
// slots. A global's slot never changes and no two slots hold the same name,
// so the slot found last for a name is remembered (by a hash of its 8
// significant characters) and tried first: when it holds the name, it is
// the very slot the search would find.
uint8_t*& found_slot_hint(Compilation& c, const char* name) {
  uint32_t h = 2166136261u;
  for (int k = 0; k < kSignificant && is_alnum(name[k]); ++k) {
    h = (h ^ static_cast<unsigned char>(name[k])) * 16777619u;
  }
  return c.symbols.global_hints[(h ^ (h >> 16)) % kGlobalHints];
}
}  // namespace

int get_value(const uint8_t* address, int width) {
  if (width == 1) return static_cast<int8_t>(address[0]);
  return static_cast<int16_t>(static_cast<uint16_t>(address[0] | (address[1] << 8)));
}

void put_value(int value, uint8_t* address, int width) {
  for (int k = 0; k < width; ++k) {
    address[k] = static_cast<uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

void entry_name(const uint8_t* e, char* buf) {
  int k = 0;
  while (k < kSignificant && is_alnum(e[kNameOffset + k])) {
    buf[k] = static_cast<char>(e[kNameOffset + k]);
    ++k;
  }
  buf[k] = 0;
}

SearchResult hashed_search(const char* name, uint8_t* table, int entry_size,
                           const uint8_t* end_bound, int count, int name_offset) {
  uint8_t* start = table + (name_hash(name) % (count - 1)) * entry_size;
  uint8_t* slot = start;
  for (;;) {
    if (slot[0] == 0) return {slot, false};
    if (names_equal(reinterpret_cast<const char*>(slot + name_offset), name)) return {slot, true};
    slot += entry_size;
    if (slot >= end_bound) slot = table;
    if (slot == start) return {nullptr, false};
  }
}

namespace {
SearchResult search_globals(Compilation& c, const char* name) {
  uint8_t*& hint = found_slot_hint(c, name);
  if (hint != nullptr && names_equal(reinterpret_cast<const char*>(hint + kNameOffset), name)) {
    return {hint, true};
  }
  uint8_t* table = global_start(c);
  const uint8_t* end_bound = table + (kGlobalSlots - 1) * kGlobalSlotSize;
  const SearchResult result =
      hashed_search(name, table, kGlobalSlotSize, end_bound, kGlobalSlots, kNameOffset);
  if (result.found) hint = result.slot;
  return result;
}
}  // namespace

uint8_t* find_global(Compilation& c, const char* name) {
  const SearchResult result = search_globals(c, name);
  return result.found ? result.slot : nullptr;
}

namespace {
// The index hash of a local name, by its first character and its length (a
// name of no name characters matches any other such name).
unsigned local_hash(const char* name, int length) {
  const unsigned first = length == 0 ? 0u : static_cast<unsigned char>(name[0]);
  return (first + 13u * static_cast<unsigned>(length)) & 63u;
}

void index_local(Compilation& c, uint8_t* entry, const char* name, int length) {
  const unsigned h = local_hash(name, length);
  const int offset = static_cast<int>(entry - local_start(c));
  c.symbols.local_older[offset] = c.symbols.local_newest[h];
  c.symbols.local_newest[h] = static_cast<uint8_t>(offset + 1);
}
}  // namespace

void clear_locals(Compilation& c) {
  c.symbols.local_top = local_start(c);
  c.symbols.local_newest.fill(0);
}

void cut_locals(Compilation& c, uint8_t* top) {
  c.symbols.local_top = top;
  c.symbols.local_newest.fill(0);
  for (uint8_t* entry = local_start(c); entry < c.symbols.local_top;) {
    uint8_t* next = next_local_entry(entry);
    index_local(c, entry, reinterpret_cast<const char*>(entry + kNameOffset),
                static_cast<int>(next - 1 - (entry + kNameOffset)));
    entry = next;
  }
}

// Newest first among the entries of the name's hash. A local holds the name
// characters of its name (at most the significant ones) and then its length.
uint8_t* find_local(Compilation& c, const char* name) {
  int name_length = 0;
  while (name_length < kSignificant && is_alnum(name[name_length])) ++name_length;
  uint8_t* bottom = local_start(c);
  for (int o = c.symbols.local_newest[local_hash(name, name_length)]; o != 0;
       o = c.symbols.local_older[o - 1]) {
    uint8_t* entry = bottom + o - 1;
    if (entry[kNameOffset + name_length] == name_length &&
        names_equal(reinterpret_cast<const char*>(entry + kNameOffset), name)) {
      return entry;
    }
  }
  return nullptr;
}

uint8_t* add_symbol(Compilation& c, const char* name, int identity, int type, int value,
                    Table table, int storage_class) {
  uint8_t* entry;
  if (table == kGlobalTable) {
    const SearchResult result = search_globals(c, name);
    if (result.found) return result.slot;
    if (result.slot == nullptr) {
      error(c, "global symbol table overflow");
      return nullptr;
    }
    entry = result.slot;
  } else {
    if (c.symbols.local_top > local_start(c) + kLocalPushLimit) {
      fatal_error(c, "local symbol table overflow");
    }
    entry = c.symbols.local_top;
  }
  set_identity(entry, identity);
  set_type(entry, type);
  set_storage_class(entry, storage_class);
  put_value(value, entry + kValueOffset, 2);
  int length = 0;
  while (length < kSignificant && is_alnum(name[length])) {
    entry[kNameOffset + length] = static_cast<uint8_t>(name[length]);
    ++length;
  }
  if (table == kLocalTable) {
    entry[kNameOffset + length] = static_cast<uint8_t>(length);
    index_local(c, entry, name, length);
    c.symbols.local_top = entry + kNameOffset + length + 1;
  }
  return entry;
}

uint8_t* next_local_entry(uint8_t* entry) {
  uint8_t* p = entry + kHeaderSize;
  while (static_cast<signed char>(*p) >= ' ') ++p;
  return p + 1;
}

}  // namespace vek
