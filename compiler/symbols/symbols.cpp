// The symbol area: a stack of variable-length local entries and the global
// records.
#include "compiler/symbols/symbols.h"

#include <cstring>
#include <string>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/source/scan.h"

namespace vek {

namespace {
constexpr int kHeaderSize = kNameOffset;  // identity, type, class, value

// h = 2h + c over the name's significant characters, in 16 bits with
// wrap-around. Only those count, as in the comparison, so that a longer
// name (NOVEKARGC in the dialect) finds the entry stored under them.
uint16_t name_hash(const char* name, int significant) {
  uint16_t h = 0;
  for (int k = 0; k < significant && name[k] != 0; ++k) {
    h = static_cast<uint16_t>(2 * h + static_cast<unsigned char>(name[k]));
  }
  return h;
}

// The length of the name at p (its name characters, at most `limit`).
int name_length(const char* p, int limit) {
  int n = 0;
  while (n < limit && is_alnum(p[n])) ++n;
  return n;
}

const char* record_name(const uint8_t* e) { return reinterpret_cast<const char*>(e + kNameOffset); }

// A global's number, as a hint holds it (0: none): a hashed slot's byte
// offset in its table, plus one; above those, kFirstOther for the first
// record beyond the hashed slots, and so on in their order.
constexpr int kFirstOther = kGlobalSlots * kGlobalSlotSize + 1;
static_assert(kFirstOther + kGlobalNames <= UINT16_MAX, "a global's number fits a hint");
uint8_t* global_record(Compilation& c, uint16_t n) {
  if (n < kFirstOther) return global_start(c) + (n - 1);
  return c.symbols.more_globals[n - kFirstOther].data();
}

// A hash of a global name's significant characters, for the hints and
// the filter below.
uint32_t global_name_hash(const char* name, int significant) {
  uint32_t h = 2166136261u;
  for (int k = 0; k < significant && is_alnum(name[k]); ++k) {
    h = (h ^ static_cast<unsigned char>(name[k])) * 16777619u;
  }
  return h ^ (h >> 16);
}

// With the global slots nearly full, a search may probe a long run of
// slots. A global's slot never changes and no two slots hold the same name,
// so the slot found last for a name is remembered (by a hash of its
// significant characters) and tried first: when it holds the name, it is
// the very slot the search would find.
uint16_t& found_slot_hint(Compilation& c, uint32_t hash) {
  return c.symbols.global_hints[hash % kGlobalHints];
}

// Globals are never taken out, so a bit for each hash of the names put in
// tells most names never declared at once, without a probe of the slots.
constexpr uint32_t kFilterWordBits = 64;
bool may_be_global(const Compilation& c, uint32_t hash) {
  const uint32_t bit = (hash >> 12) % (kGlobalFilterWords * kFilterWordBits);
  return (c.symbols.global_filter[bit / kFilterWordBits] >> (bit % kFilterWordBits)) & 1u;
}
void mark_global(Compilation& c, uint32_t hash) {
  const uint32_t bit = (hash >> 12) % (kGlobalFilterWords * kFilterWordBits);
  c.symbols.global_filter[bit / kFilterWordBits] |= uint64_t{1} << (bit % kFilterWordBits);
}

// The dialect takes two names equal in their first 8 characters for one:
// when the record found was written otherwise than the name looked for,
// it says so, once for each pair of spellings. Only a record of 8
// characters or more can match another spelling: the callers test that
// first, in line.
void report_spelling(Compilation& c, const uint8_t* entry, const char* name) {
  const char* recorded = record_name(entry);
  if (names_equal(recorded, name, kCSignificant)) return;
  const std::string spelling(name, size_t(name_length(name, kCSignificant)));
  const std::string first(recorded, size_t(name_length(recorded, kCSignificant)));
  if (!c.symbols.warned_spellings.insert(first + " " + spelling).second) return;
  const std::string message = spelling + " is " + first + " (8 characters count)";
  warning(c, message.c_str());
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
  const int n = name_length(record_name(e), kCSignificant);
  std::memcpy(buf, record_name(e), size_t(n));
  buf[n] = 0;
}

SearchResult hashed_search(const char* name, uint8_t* table, int entry_size,
                           const uint8_t* end_bound, int count, int name_offset, int significant) {
  uint8_t* start = table + (name_hash(name, significant) % (count - 1)) * entry_size;
  uint8_t* slot = start;
  for (;;) {
    if (slot[0] == 0) return {slot, false};
    if (names_equal(reinterpret_cast<const char*>(slot + name_offset), name, significant)) {
      return {slot, true};
    }
    slot += entry_size;
    if (slot >= end_bound) slot = table;
    if (slot == start) return {nullptr, false};
  }
}

namespace {
// The significant characters of a name, the key of the records beyond the
// hashed slots.
std::string global_key(const char* name, int significant) {
  return std::string(name, size_t(name_length(name, significant)));
}

// A global record's name field is zero after its name: its 8th byte tells
// whether the name has 8 characters or more.
void check_global_spelling(Compilation& c, const uint8_t* record, const char* name) {
  if (!c.options.c_mode && is_alnum(record[kNameOffset + kDialectSignificant - 1])) {
    report_spelling(c, record, name);
  }
}

// The record the hint for a name holds when it is that name's (else none).
uint8_t* hinted_global(Compilation& c, const char* name, uint32_t hash) {
  const uint16_t hint = found_slot_hint(c, hash);
  if (hint == 0) return nullptr;
  uint8_t* const slot = global_record(c, hint);
  return names_equal(record_name(slot), name, significant_characters(c)) ? slot : nullptr;
}

// The search past the hint: the slots, then the records beyond them.
SearchResult probe_globals(Compilation& c, const char* name, uint32_t hash) {
  const int significant = significant_characters(c);
  uint16_t& hint = found_slot_hint(c, hash);
  uint8_t* table = global_start(c);
  const uint8_t* end_bound = table + (kGlobalSlots - 1) * kGlobalSlotSize;
  SearchResult result = hashed_search(name, table, kGlobalSlotSize, end_bound, kGlobalSlots,
                                      kNameOffset, significant);
  if (result.found) {
    hint = static_cast<uint16_t>(result.slot - table + 1);
    return result;
  }
  // A name not in the full hashed slots may be one of the others.
  if (result.slot == nullptr && !c.symbols.more_globals.empty()) {
    const auto other = c.symbols.more_globals_index.find(global_key(name, significant));
    if (other != c.symbols.more_globals_index.end()) {
      hint = other->second;
      return {global_record(c, hint), true};
    }
  }
  return result;
}
}  // namespace

uint8_t* find_global(Compilation& c, const char* name) {
  const uint32_t hash = global_name_hash(name, significant_characters(c));
  uint8_t* slot = hinted_global(c, name, hash);
  if (slot == nullptr) {
    if (!may_be_global(c, hash)) return nullptr;
    const SearchResult result = probe_globals(c, name, hash);
    if (!result.found) return nullptr;
    slot = result.slot;
  }
  check_global_spelling(c, slot, name);
  return slot;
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
  c.symbols.local_older[size_t(offset)] = c.symbols.local_newest[h];
  c.symbols.local_newest[h] = static_cast<uint16_t>(offset + 1);
}
}  // namespace

void clear_locals(Compilation& c) {
  c.symbols.local_top = local_start(c);
  c.symbols.local_count = 0;
  c.symbols.local_newest.fill(0);
}

void cut_locals(Compilation& c, uint8_t* top) {
  const int significant = significant_characters(c);
  c.symbols.local_top = top;
  c.symbols.local_count = 0;
  c.symbols.local_newest.fill(0);
  for (uint8_t* entry = local_start(c); entry < c.symbols.local_top;) {
    const char* name = record_name(entry);
    index_local(c, entry, name, name_length(name, significant));
    ++c.symbols.local_count;
    entry = next_local_entry(entry);
  }
}

// Newest first among the entries of the name's hash. A local holds the name
// as written (at most 31 characters) and then its length.
uint8_t* find_local(Compilation& c, const char* name) {
  const int significant = significant_characters(c);
  uint8_t* bottom = local_start(c);
  for (int o = c.symbols.local_newest[local_hash(name, name_length(name, significant))]; o != 0;
       o = c.symbols.local_older[size_t(o - 1)]) {
    uint8_t* entry = bottom + o - 1;
    const int matched = name_match(record_name(entry), name, significant);
    if (matched >= 0) {
      // All 8 matched: the two may be spelt apart after them.
      if (matched == kDialectSignificant && !c.options.c_mode) report_spelling(c, entry, name);
      return entry;
    }
  }
  return nullptr;
}

namespace {
// The record a new global goes to: its hashed slot, or once those are
// full, one of the others; none (after the report) beyond them all.
uint8_t* new_global_record(Compilation& c, const char* name, const SearchResult& search) {
  if (search.slot != nullptr) return search.slot;
  if (kGlobalSlots - 1 + static_cast<int>(c.symbols.more_globals.size()) >= kGlobalNames) {
    error(c, "global symbol table overflow");
    return nullptr;
  }
  const auto number = static_cast<uint16_t>(kFirstOther + c.symbols.more_globals.size());
  uint8_t* record = c.symbols.more_globals.emplace_back().data();
  c.symbols.more_globals_index.emplace(global_key(name, significant_characters(c)), number);
  return record;
}
}  // namespace

uint8_t* add_symbol(Compilation& c, const char* name, int identity, int type, int value,
                    Table table, int storage_class) {
  uint8_t* entry;
  const int length = name_length(name, kCSignificant);
  if (table == kGlobalTable) {
    const uint32_t hash = global_name_hash(name, significant_characters(c));
    uint8_t* const hinted = hinted_global(c, name, hash);
    const SearchResult result =
        hinted != nullptr ? SearchResult{hinted, true} : probe_globals(c, name, hash);
    if (result.found) {
      check_global_spelling(c, result.slot, name);
      return result.slot;
    }
    entry = new_global_record(c, name, result);
    if (entry == nullptr) return nullptr;
    mark_global(c, hash);
  } else {
    if (c.symbols.local_count >= kLocalEntries) fatal_error(c, "local symbol table overflow");
    entry = c.symbols.local_top;
  }
  set_identity(entry, identity);
  set_type(entry, type);
  set_storage_class(entry, storage_class);
  put_value(value, entry + kValueOffset, 2);
  std::memcpy(entry + kNameOffset, name, size_t(length));
  if (table == kLocalTable) {
    // The length byte (at most 31) is below the blank: it ends the entry.
    entry[kNameOffset + length] = static_cast<uint8_t>(length);
    index_local(c, entry, name, name_length(name, significant_characters(c)));
    c.symbols.local_top = entry + kNameOffset + length + 1;
    ++c.symbols.local_count;
  }
  return entry;
}

uint8_t* next_local_entry(uint8_t* entry) {
  uint8_t* p = entry + kHeaderSize;
  while (static_cast<signed char>(*p) >= ' ') ++p;
  return p + 1;
}

}  // namespace vek
