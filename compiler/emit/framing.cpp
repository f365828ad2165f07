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
void external_name(Emitter& e, const char* name) {
  out_text(e, kExtern);
  out_name(e, name);
  put_colon(e);
}
}  // namespace

void module_head(Compilation& c) {
  out_line(c.emit, kHead);
  c.function.literal_label = new_label(c.module);
  c.module.first_function_label = c.function.literal_label;
}

void module_tail(Compilation& c) {
  for_each_global(c, [&c](const uint8_t* record) {
    if (identity(record) == kFunction && storage_class(record) == kImplicitExternal) {
      char name[kSymbolNameSize];
      entry_name(record, name);
      external_name(c.emit, name);
      out_line(c.emit, kNear);
    } else if (storage_class(record) == kUsedExternal) {
      char name[kSymbolNameSize];
      entry_name(record, name);
      external(c.emit, name, identity(record), type(record), value(record));
    }
  });
  uint8_t* main_entry = find_global(c, "main");
  if (main_entry != nullptr && identity(main_entry) == kFunction &&
      (value(main_entry) & 0xFF) == kDefinedMark) {
    out_line(c.emit, kStartupSymbol);
  }
  if (c.module.switch_used) out_line(c.emit, kSwitchRoutine);
  if (c.module.long_routines_used != 0) long_routine_externs(c.emit, c.module);
  out_line(c.emit, kTailInclude);
  out_line(c.emit, kEnd);
}

void public_name(Emitter& e, const char* name) {
  out_text(e, kPublic);
  out_name(e, name);
  new_line(e);
  out_name(e, name);
}

void function_entry(Emitter& e, const char* name) {
  public_name(e, name);
  put_colon(e);
  new_line(e);
}

void private_name(Emitter& e, const char* name) { out_name(e, name); }

void private_function_entry(Emitter& e, const char* name) {
  private_name(e, name);
  put_colon(e);
  new_line(e);
}

void external(Emitter& e, const char* name, int identity, int type, int dimension) {
  external_name(e, name);
  if (identity == kFunction) {
    out_line(e, dimension != 0 ? kNear : kWordObject);
  } else {
    out_line(e, type == kCharType && dimension != 0 ? kByteObject : kWordObject);
  }
}

void data_directive(Emitter& e, int size) { out_text(e, size == 1 ? kBytes : kWords); }

void pointer_to_next(Emitter& e) { out_line(e, kPointerToNext); }

void dump_values(Emitter& e, const FunctionState& f, int size) {
  int width = size == 1 ? 1 : 2;
  int i = 0;
  while (i + width <= f.literal_index) {
    poll_console(e);
    data_directive(e, size);
    for (int k = 0; k < kValuesPerLine && i + width <= f.literal_index; ++k, i += width) {
      if (k != 0) out_byte(e, ',');
      out_dec(e, get_value(f.literals.data() + i, width));
    }
    new_line(e);
  }
}

void dump_zeros(Emitter& e, int size, int count) {
  while (count > 0) {
    poll_console(e);
    data_directive(e, size);
    int n = count < kZerosPerLine ? count : kZerosPerLine;
    for (int k = 0; k < n; ++k) {
      if (k != 0) out_byte(e, ',');
      out_byte(e, '0');
    }
    new_line(e);
    count -= n;
  }
}

}  // namespace vek
