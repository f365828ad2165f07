// All the state of one run of the compiler.
//
// One Compilation object owns every table and flag of a run, grouped by the
// layer that owns them: the options, the diagnostics, the source side, the
// emitter, the symbol area, the function being compiled and the module.
// Nothing lives in globals, so a process can run any number of compilations
// one after another, each from a clean state. Tables have their fixed sizes
// from the start; records that other routines read by byte offset (symbol
// records, macro entries) keep their byte layout and are read through the
// accessors in symbols/symbols.h.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/types/symbol_types.h"
#include "compiler/types/types.h"
#include "compiler/zeroed_array.h"
#include "platform/buffer.h"
#include "platform/platform.h"
#include "platform/stack_guard.h"

namespace vek {

struct Compilation;
struct Emitter;

// A code-generator routine that takes no operand (the binary operators, the
// comparisons). The operator rows hold these.
using CodeRoutine = void (*)(Emitter&);

// Thrown by stop_with_code (diagnostics/diagnostics.h) and caught by the driver
// only, which alone decides how a run ends.
struct StopRun {
  int code;
};

// Exit codes of a run.
constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;   // finished, but at least one error was reported
constexpr int kExitFatal = 7;    // capacity, open, write or option failure
constexpr int kExitMemory = 77;  // the memory watch
constexpr int kExitAbort = 130;  // Ctrl-C at the keyboard

// Capacities.
// A physical line of up to kLineSize - 1 characters (the line feed not
// counted) and its terminator; the processed line holds as many.
constexpr int kLineSize = 8192;
constexpr int kStageSize = 1200;               // the staging buffer at first
constexpr int kStageLimit = 16 * 1024 * 1024;  // and at most: the code of one expression
constexpr int kLiteralSize = 32 * 1024;        // string literals of one function
constexpr int kMacroNames = 1024;              // macros defined at once
constexpr int kMacroTextSize = 64 * 1024;      // their texts, each with one byte more
constexpr int kActiveCases = 1000;
constexpr int kCaseTableSize = 4 * kActiveCases;  // bytes: (label, value) word pairs
constexpr int kCaseLimit = kCaseTableSize - 4;    // a case is refused once next-free passes this
constexpr int kOpenLoops = 32;                    // loops and switches open at once
constexpr int kLoopRecordWords = 3;
constexpr int kLoopWords = (kOpenLoops + 1) * kLoopRecordWords;  // the 33rd record is fatal
constexpr int kNameSize = 9;  // a macro name: 8 significant characters and a terminator
// Names of symbols: the dialect tells them apart by their first 8
// characters, C by 31; a record holds the first 31 as written, so that the
// dialect can tell two spellings apart that it takes for one name.
constexpr int kDialectSignificant = 8;
constexpr int kCSignificant = 31;
constexpr int kSymbolNameSize = kCSignificant + 1;  // and a terminator
constexpr int kLocalEntries = 512;                  // arguments, locals and labels of one function
constexpr int kGlobalSlotSize = 5 + kSymbolNameSize;              // a record
constexpr int kLocalTableSize = kLocalEntries * kGlobalSlotSize;  // bytes, every name long
constexpr int kGlobalSlots = 200;   // hashed slots; the 200th is never filled
constexpr int kGlobalNames = 4096;  // the hashed ones, then the others in their order

// Text of the output unit held back before it goes to the platform.
constexpr int kOutputBufferSize = 64 * 1024;
// Remembered global slots (a search aid, not a capacity).
constexpr int kGlobalHints = 4096;
constexpr int kGlobalFilterWords = 128;  // 8192 bits: which name hashes were declared

// Symbol record layout (byte offsets), identical in both tables.
constexpr int kIdentityOffset = 0;
constexpr int kTypeOffset = 1;
constexpr int kClassOffset = 2;
constexpr int kValueOffset = 3;  // 16 bits, little-endian, signed
constexpr int kNameOffset = 5;
static_assert(kGlobalSlotSize == kNameOffset + kSymbolNameSize,
              "a record is its header and a name");

// Identities.
constexpr int kLabel = 0;
constexpr int kVariable = 1;
constexpr int kArray = 2;
constexpr int kPointer = 3;
constexpr int kFunction = 4;

// Types; type >> 2 is the element size.
constexpr int kCharType = 4;
constexpr int kIntType = 8;

// Storage classes.
constexpr int kNoClass = 0;
constexpr int kStatic = 1;
constexpr int kAutomatic = 2;
constexpr int kExternal = 3;
constexpr int kImplicitExternal = 4;
// A function declared with a prototype and neither defined nor used yet: a
// use makes it implicitly external (its EXTRN line at the module's end).
constexpr int kDeclaredExternal = 5;
// An extern object of C mode that the program uses: its EXTRN line comes at
// the module's end (one never used needs no definition anywhere).
constexpr int kUsedExternal = 6;

// The "defined in this module" mark in the low byte of a function's value.
constexpr int kDefinedMark = 4;

// Last-statement codes.
enum StatementCode {
  kNoStatement = 0,
  kIfStatement = 1,
  kWhileStatement = 2,
  kReturnStatement = 3,
  kBreakStatement = 4,
  kContinueStatement = 5,
  kAsmStatement = 6,
  kExpressionStatement = 7,
  kDoStatement = 8,
  kForStatement = 9,
  kSwitchStatement = 10,
  kCaseStatement = 11,
  kDefaultStatement = 12,
  kGotoStatement = 13,
  kLabelStatement = 14,
};

// A jump to the label taken on a test of BX against zero (emit/codegen.h).
using ZeroTestRoutine = void (*)(Emitter&, int label);

// Where the expression in hand is: what the last expression level left.
enum class ExprKind : uint8_t {
  kConstant,        // known at compile time (value); the text it wrote may be cut
  kValue,           // in BX
  kStaticLvalue,    // the object named by the symbol, not yet fetched
  kIndirectLvalue,  // the object whose address is in BX, not yet fetched
};

// The expression in hand: its kind and its type, and what the code around it
// needs to know of it.
struct ExprRecord {
  ExprKind kind = ExprKind::kValue;
  TypeId type = basic::kInt;
  uint8_t* symbol = nullptr;    // symbol record of the named object the value came from, or none
  int value = 0;                // the constant (16-bit)
  bool through_star = false;    // an lvalue obtained through "*": a call through
                                // it needs no further fetch
  bool secondary_busy = false;  // the operand's code used DX or the stack
  // An indirect lvalue that is a bit-field: `width` bits (0: not a
  // bit-field) of the 16-bit unit at the address, from bit `bit` up. (Here,
  // in the bytes the fields around them leave free.)
  uint8_t bit = 0;
  uint8_t width = 0;
  // A comparison whose 0 or 1 is built from the flags: the zero test of its
  // row (signed or unsigned column) that a condition may jump on instead,
  // and the stage position the code may be cut back to for it (0: none).
  ZeroTestRoutine zero_test = nullptr;
  int zero_mark = 0;

  bool constant() const { return kind == ExprKind::kConstant; }
  bool lvalue() const {
    return kind == ExprKind::kStaticLvalue || kind == ExprKind::kIndirectLvalue;
  }
};

// A pair of stage positions returned by set_stage (emit/output.h).
// Positions are 1-based offsets into the staging buffer; 0 means "staging
// off" for previous and "discard" for start.
struct StageMark {
  int previous = 0;
  int start = 0;
};

// The options of the command line.
struct Options {
  bool alarm = false;    // -a: the bell after each report
  bool monitor = false;  // -m: each function's first line on the console
  bool pause = false;    // -p: a wait for Enter after each report
  int listing_unit = 0;  // -l#: the unit the source lines are listed to, 0 none
  // -c: C's lexical rules where they and the dialect's differ (names
  // significant to 31 characters, constants typed as C has them, octal
  // constants, the ANSI escapes); without it, the dialect's.
  bool c_mode = false;
  // -r: includes only from the folders the run names (beside the including
  // file, the main source's folder, the library folders), for sources that
  // are not trusted to read the host's files.
  bool confined_includes = false;
  // -O: each function's text goes through the peephole stage before it is
  // written (emit/peephole).
  bool optimize = false;
};

// The error reporting of the run (diagnostics/).
struct DiagnosticsState {
  bool error_flag = false;       // suppresses reports until the next ";"
  bool errors_reported = false;  // sticky: the run reported at least one error
  int reports = 0;               // errors reported so far
};

// A source file as an error report names it: the name it was opened by
// ("<stdin>" for standard input) and its physical lines begun so far; a line
// longer than a read comes in pieces, and only its first piece begins one.
struct SourcePlace {
  std::string name;
  int line = 0;
  bool at_line_start = true;  // the last piece read ended with its line end
};

// A source file being read: the main one or an include file.
struct SourceFile {
  int unit = -1;  // -1 none open; 0 (the main file only) standard input
  // Whether the unit is the console (known when it is opened): typed source
  // is waited for line by line.
  bool console = false;
  SourcePlace place;
  // Where its quoted includes are looked for first: its folder ("" for the
  // current one, else ending in '/').
  std::string folder;
};

// A macro (source/macros.h).
struct Macro {
  enum Builtin : uint8_t { kDefined, kFileName, kLineNumber };
  std::string name;  // its significant characters
  Builtin builtin = kDefined;
  bool function_like = false;
  // Expanded by C's rules (source/macros.h); else the dialect's object-like
  // macro, whose text replaces its name as it stands.
  bool c_rules = false;
  std::vector<std::string> parameters;
  std::string text;  // as the squeeze left it, no blank at its start
};

// The macros by name: a slot each (a removed one leaves its slot empty),
// and an index of the slots by name.
struct MacroTable {
  MacroTable();
  std::vector<Macro> slots;
  std::unordered_map<std::string, int> by_name;
  int text_bytes = 0;  // of the texts entered, each with one byte more
  int defined = 0;     // names defined now, the built-in ones not counted
  // Counts the names entered and removed: an answer worked out from the
  // table holds for as long as the count stays.
  uint64_t changes = 1;
};

// From processed-line index `out` on, the characters of the processed line
// stand for those of the raw line from index `raw` on, one for one.
struct ColumnShift {
  int out = 0;
  int raw = 0;
};
// The raw-line index the processed line's character at `out` stands for:
// one for one from `origin` (where the first stands), or from the last
// shift at or before it.
inline int raw_index(int origin, const std::vector<ColumnShift>& shifts, int out) {
  ColumnShift last{0, origin};
  for (const ColumnShift& shift : shifts) {
    if (shift.out > out) break;
    last = shift;
  }
  return last.raw + (out - last.out);
}

// The source side (source/): the files, the current line and the cursor on
// it, the preprocessor's conditions and its macro tables.
struct SourceState {
  explicit SourceState(ZeroedPages& pages) : raw_line(pages), line(pages) {}

  SourceFile main;
  // The include files being read, the innermost last: each one's lines come
  // before the rest of the file that includes it. One that has ended stays
  // (its unit -1) until the next line is read, so that a report on its last
  // empty line still names it.
  std::vector<SourceFile> includes;
  // The file the current line came from: 0 the main one, k includes[k - 1].
  size_t line_source = 0;
  // The folders for a name in angle brackets (source/input.cpp).
  std::vector<std::string> library_folders;
  int argument_index = 0;  // the last command-line argument looked at for a source
  int sources_taken = 0;
  bool end_of_input = false;
  bool preprocessing = true;  // false while an #asm block is copied
  int conditional_depth = 0;
  int skip_level = 0;

  // The raw line as read and the processed line.
  ZeroedArray<char, kLineSize> raw_line;
  ZeroedArray<char, kLineSize> line;
  char* current_line = line.data();  // raw_line while the preprocessor works
  bool raw = false;                  // current_line is raw_line: no line is crossed
  int cursor = 0;                    // index into current_line
  int ch = 0;                        // current character (0 at line end)
  int nch = 0;                       // next character
  int output_index = -1;             // preprocessor's last index written
  // Where the processed line and the raw one it came from part (blanks
  // squeezed, comments and macro names replaced), in order: an error report
  // names the column of the line as written.
  int shift_origin = 0;  // the raw index of the processed line's first character
  std::vector<ColumnShift> shifts;
  std::vector<ColumnShift> spare_shifts;  // where a line's new shifts are made, then swapped in

  // For each conditional open: whether one of its branches was taken, and
  // whether it has an #elif (source/preprocessor.cpp).
  std::vector<uint8_t> branches;
  // The squeezed line holds a name of a macro expanded by C's rules.
  bool expand_pending = false;

  MacroTable macros;
  // One bit per first character of a defined macro name (its low six bits):
  // a name whose bit is clear is no macro, and needs no search. The
  // built-in __FILE__ and __LINE__ set the bit of "_" from the start.
  uint64_t macro_initials = uint64_t{1} << ('_' & 63);
  // The lowest and the highest of the characters a name those bits admit
  // may begin with.
  uint8_t macro_lowest = '_';
  uint8_t macro_highest = '_';
};

// The emitter (emit/): the staging buffer and the output unit's buffer, the
// platform that takes the text, and the compilation whose error() reports
// what the emitter cannot word itself (a full stage).
struct Emitter {
  Emitter(dos::Platform& platform, Compilation& owner) : platform(platform), owner(owner) {}

  dos::Platform& platform;
  Compilation& owner;
  int output_unit = dos::kStdout;
  // Cleared once the platform says no key can come: the poll after every
  // line is then this one test, with no call and no counter.
  bool polls_keyboard = true;
  // Index 0 is never used, so that position 0 can mean "off". It grows
  // (up to kStageLimit) as an expression's code needs; positions stay.
  std::vector<char> stage = std::vector<char>(kStageSize + 1);
  int stage_size = kStageSize;  // positions below it take text
  int stage_next = 0;           // 0: staging off
  // The characters of a name that the module text writes: the significant
  // ones (8 in the dialect, 31 in C).
  int name_length = kDialectSignificant;

  // Text for the output unit, handed to the platform in whole blocks: no
  // platform call per character. Not zero-filled: a short run touches only
  // the pages it writes.
  dos::Buffer output_buffer{kOutputBufferSize};
  int output_fill = 0;
  bool output_by_lines = false;  // the output unit is a terminal: each line at its end

  // Under -O, the text of the function being compiled collects here rather
  // than in the output buffer, for the peephole stage (emit/peephole).
  bool collecting = false;
  bool function_has_asm = false;  // an #asm block: the function is written as it stands
  std::string function_text;
  // The module's functions compiled so far whose code never reads the
  // argument count in AL: calls of them pass none.
  std::set<std::string> countless_functions;
};

// The symbol area (symbols/): the local table and the global records. The
// first 199 globals take hashed slots, whose order is the order of the
// module tail; globals beyond them are kept in the order they come.
struct SymbolArea {
  explicit SymbolArea(ZeroedPages& pages)
      : locals(pages),
        local_older(pages),
        local_types(pages),
        globals(pages),
        global_hints(pages) {}

  ZeroedArray<uint8_t, kLocalTableSize> locals;
  uint8_t* local_top = locals.data();
  int local_count = 0;
  // An index of the local table (symbols/symbols.cpp), by a hash of the
  // name's first character and length: for each hash the newest entry's
  // offset + 1 (0: none), and for each entry the next older one's.
  std::array<uint16_t, 64> local_newest{};
  ZeroedArray<uint16_t, kLocalTableSize> local_older;
  // For each local entry, by its offset, the type it was declared with
  // plus one where its bytes do not tell it (0: they do); see
  // types/symbol_types.cpp.
  ZeroedArray<int32_t, kLocalTableSize> local_types;
  ZeroedArray<uint8_t, kGlobalSlots * kGlobalSlotSize> globals;
  // Records beyond the hashed slots: a deque keeps each where it was put,
  // so that a record's address stays valid; indexed by the name's
  // significant characters.
  std::deque<std::array<uint8_t, kGlobalSlotSize>> more_globals;
  std::unordered_map<std::string, uint16_t> more_globals_index;  // to its global number
  // The global slot last found for a name, by a hash of the name
  // (symbols/symbols.cpp); a faster path to the same slot. Each holds a
  // global number (0: none): two bytes, so that the hints a program uses
  // lie on two pages rather than eight.
  ZeroedArray<uint16_t, kGlobalHints> global_hints;
  // A bit for each hash of a global's name put in: clear for a name never
  // declared (symbols/symbols.cpp).
  std::array<uint64_t, kGlobalFilterWords> global_filter{};
  // The pairs of spellings the dialect has warned about, each once.
  std::set<std::string> warned_spellings;
};

// The function being compiled (parse/): its stack, statement labels, loops,
// switches and string literals.
struct FunctionState {
  explicit FunctionState(ZeroedPages& pages) : literals(pages) {}

  // Literal queue (parse/constants); global initialisers use it too.
  ZeroedArray<uint8_t, kLiteralSize> literals;
  int literal_index = 0;
  int literal_label = 0;

  int stack_level = 0;
  int argument_counter = 0;
  int argument_top = 0;
  int declared_bytes = 0;  // -1 once the block's locals are reserved
  // The parameter list ends in "...": the named parameters were copied at
  // the entry, so the stack holds them until the function returns.
  bool variadic = false;
  int last_statement = kNoStatement;
  // The stack level every goto jumps at and every statement label is
  // reached at: the level of the first of them in the function (a label at
  // another level is entered through a pad that moves SP to its own).
  int jump_level = 0;
  bool jump_level_set = false;
  int compound_depth = 0;
  bool switch_context = false;     // inside a switch body
  int switch_level = 0;            // the stack level the innermost switch dispatches at
  uint8_t* block_start = nullptr;  // the first local entry of the innermost block

  // Statement labels. A label's symbol record holds an index into this
  // table, since its 16-bit value field could not hold every label number of
  // a large run. Labels are local entries, so they are at most as many.
  static constexpr int kMaxStatementLabels = kLocalEntries;
  std::array<uint32_t, kMaxStatementLabels> statement_labels{};
  int statement_label_count = 0;

  // Loop stack: records of 3 words (stack level, continue label, exit label).
  std::array<int, kLoopWords> loop_stack{};
  int loop_top = 0;  // index of the next free word

  // Case table: (label, value) pairs of all active switches.
  std::array<int, kCaseTableSize / 2> case_table{};
  int case_next = 0;  // index of the next free word
  int default_label = 0;
  // What the function returns: a value returned is converted to it.
  TypeId return_type = basic::kInt;
  // A struct or union returned is copied into this label's data, which
  // follows the function, and its address returned in BX (0: no such data).
  int result_label = 0;
};

// What the module as a whole has seen.
// A file-level definition of C without initialiser ("int x;") whose zeros
// wait for the module's next text: a definition of the same object with an
// initialiser ("int x = 5;") may still come and be its one definition.
// Source lines listed into the module meanwhile wait with them, in order
// (`listing` holds one; the entry is no definition then).
struct TentativeDefinition {
  std::string name;
  TypeId type = kNoType;
  bool is_public = true;
  std::string listing;
};

struct ModuleState {
  uint32_t label_counter = 0;  // never wraps within a run
  bool first_function = true;
  int first_function_label = 0;  // reserved by the module head
  bool switch_used = false;
  // The long run-time routines called, a bit each (emit/codegen.cpp).
  uint8_t long_routines_used = 0;
  // Whether calls pass no argument count (the macro that says so is
  // defined), as of the macro table's change count `no_count_as_of` (0: not
  // yet looked up).
  bool no_count = false;
  uint64_t no_count_as_of = 0;
  std::vector<TentativeDefinition> tentatives;  // in the order written
};

struct Compilation {
  explicit Compilation(dos::Platform& platform)
      : emit(platform, *this),
        zeroed_pages(kZeroedBytes),
        source(zeroed_pages),
        symbols(zeroed_pages),
        function(zeroed_pages) {
    // The global records and their hints: every program's names are
    // looked up there first and then entered.
    ZeroedPages::bring_in(symbols.globals.data(), decltype(SymbolArea::globals)::kShare);
    ZeroedPages::bring_in(symbols.global_hints.data(), decltype(SymbolArea::global_hints)::kShare);
  }
  Compilation(const Compilation&) = delete;
  Compilation& operator=(const Compilation&) = delete;
  // The host the compilation reads, writes and asks through: the emitter's.
  dos::Platform& platform() { return emit.platform; }

  // The emitter comes first: at the compilation's own address, a routine
  // that passes both needs one register for them.
  Emitter emit;
  // The mapping the zeroed tables below take their memory from, and its
  // size: the sum of theirs.
  static constexpr size_t kZeroedBytes =
      decltype(SourceState::raw_line)::kShare + decltype(SourceState::line)::kShare +
      decltype(SymbolArea::locals)::kShare + decltype(SymbolArea::local_older)::kShare +
      decltype(SymbolArea::local_types)::kShare + decltype(SymbolArea::globals)::kShare +
      decltype(SymbolArea::global_hints)::kShare + decltype(FunctionState::literals)::kShare;
  ZeroedPages zeroed_pages;
  dos::StackGuard stack_guard;
  Options options;
  DiagnosticsState diagnostics;
  SourceState source;
  SymbolArea symbols;
  FunctionState function;
  ModuleState module;
  TypeTable types;
  SymbolTypes symbol_types;
};

}  // namespace vek
