// The module's first and last lines, function entries, external
// declarations and data lines.
#include "compiler/emit/framing.h"

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/output.h"
#include "compiler/symbols/symbols.h"

namespace vek {

namespace {
constexpr const char kHead[] = " INCLUDE PROLOG.H";
constexpr const char kTailInclude[] = " INCLUDE EPILOG.H";
constexpr const char kEnd[] = " END";
constexpr const char kNear[] = "NEAR";
constexpr const char kStartupSymbol[] = " EXTRN _Uend:NEAR";
constexpr const char kSwitchRoutine[] = " EXTRN _VEKSWITCH:NEAR";
constexpr const char kPublic[] = " PUBLIC ";
constexpr const char kExtern[] = " EXTRN ";
constexpr const char kBytes[] = " DB ";
constexpr const char kWords[] = " DW ";
constexpr const char kPointerToNext[] = " DW $+2";
constexpr const char kWordObject[] = "WORD";
constexpr const char kByteObject[] = "BYTE";
constexpr int kValuesPerLine = 10;
constexpr int kZerosPerLine = 30;
}  // namespace

namespace {
void external_name(Compilation& c, const char* name) {
  out_text(c, kExtern);
  out_name(c, name);
  put_colon(c);
}
}  // namespace

void module_head(Compilation& c) {
  out_line(c, kHead);
  c.function.literal_label = new_label(c);
  c.module.first_function_label = c.function.literal_label;
}

void module_tail(Compilation& c) {
  // The last slot is never filled by the hashed search, so the walk stops
  // before it.
  uint8_t* slot = global_start(c);
  for (int i = 0; i < kGlobalSlots - 1; ++i, slot += kGlobalSlotSize) {
    if (identity(slot) == kFunction && storage_class(slot) == kImplicitExternal) {
      char name[kNameSize];
      entry_name(slot, name);
      external_name(c, name);
      out_line(c, kNear);
    }
  }
  uint8_t* main_entry = find_global(c, "main");
  if (main_entry != nullptr && identity(main_entry) == kFunction &&
      (value(main_entry) & 0xFF) == kDefinedMark) {
    out_line(c, kStartupSymbol);
  }
  if (c.module.switch_used) out_line(c, kSwitchRoutine);
  out_line(c, kTailInclude);
  out_line(c, kEnd);
}

void public_name(Compilation& c, const char* name) {
  out_text(c, kPublic);
  out_name(c, name);
  new_line(c);
  out_name(c, name);
}

void function_entry(Compilation& c, const char* name) {
  public_name(c, name);
  put_colon(c);
  new_line(c);
}

void external(Compilation& c, const char* name, int identity, int type, int dimension) {
  external_name(c, name);
  if (identity == kFunction) {
    out_line(c, dimension != 0 ? kNear : kWordObject);
  } else {
    out_line(c, type == kCharType && dimension != 0 ? kByteObject : kWordObject);
  }
}

void data_directive(Compilation& c, int size) { out_text(c, size == 1 ? kBytes : kWords); }

void pointer_to_next(Compilation& c) { out_line(c, kPointerToNext); }

void dump_values(Compilation& c, int size) {
  int width = size == 1 ? 1 : 2;
  int i = 0;
  while (i + width <= c.function.literal_index) {
    poll_console(c);
    data_directive(c, size);
    for (int k = 0; k < kValuesPerLine && i + width <= c.function.literal_index; ++k, i += width) {
      if (k != 0) out_byte(c, ',');
      out_dec(c, get_value(c.function.literals.data() + i, width));
    }
    new_line(c);
  }
}

void dump_zeros(Compilation& c, int size, int count) {
  while (count > 0) {
    poll_console(c);
    data_directive(c, size);
    int n = count < kZerosPerLine ? count : kZerosPerLine;
    for (int k = 0; k < n; ++k) {
      if (k != 0) out_byte(c, ',');
      out_byte(c, '0');
    }
    new_line(c);
    count -= n;
  }
}

}  // namespace vek
