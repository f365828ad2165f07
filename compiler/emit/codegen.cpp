// The instruction templates and the routines that write them. Register
// model: BX primary, DX secondary, CX zero between templates (the
// comparisons build 0/1 from it; the shifts clear it again).
#include "compiler/emit/codegen.h"

#include <cstring>

#include "compiler/emit/output.h"
#include "compiler/symbols/symbols.h"

namespace vek {

namespace {

// A template of whole lines, ended by an empty Text.
using Lines = const Text[];

// The walk stops at the first Text of size 0, so each list needs its closing empty Text, and a
// template cannot contain an empty line.
void out_lines(Emitter& e, const Text* lines) {
  for (; lines->size != 0; ++lines) out_line(e, *lines);
}

// Straight from the record: its name ends at the zero after it.
void out_symbol_name(Emitter& e, const uint8_t* symbol) {
  out_name(e, reinterpret_cast<const char*>(symbol + kNameOffset));
}

// A char that is not a pointer is moved as a byte.
bool is_byte_object(const uint8_t* symbol) {
  // A pointer to char also carries kCharType but occupies a word, hence the second test.
  return type(symbol) == kCharType && identity(symbol) != kPointer;
}

// Definitions, references and jumps all take the prefix from here, so a label is spelled the same
// wherever it appears.
constexpr Text kLabelPrefix = "_VEK";

// Loading, storing and addressing.
constexpr Lines kFetchStaticCharTail = {" CBW", " MOV BX,AX", Text()};
// The byte goes through AL because CBW extends only AL into AX; a MOV to BL would leave the old
// high byte in BX.
constexpr Text kFetchStaticChar = " MOV AL,";
constexpr Text kFetchStaticWord = " MOV BX,";
// SP cannot be a base register on the 8086, so a stack address is a constant plus SP in two lines.
// unpush looks for the second line and edits the number ending the first, so the two must stay
// adjacent and in this form.
constexpr Text kLocalAddress = " MOV BX,";
constexpr Text kLocalAddressTail = " ADD BX,SP";
constexpr Text kStoreStatic = " MOV ";
constexpr Text kStoreStaticByte = ",BL";
constexpr Text kStoreStaticWord = ",BX";
// DX cannot address memory, so the target address moves to SI. BX is left as it was and still
// holds the stored value afterwards.
constexpr Lines kStoreIndirectChar = {" MOV SI,DX", " MOV [SI],BL", Text()};
constexpr Lines kStoreIndirectInt = {" MOV SI,DX", " MOV [SI],BX", Text()};
constexpr Lines kFetchIndirectChar = {" MOV AL,[BX]", " CBW", " MOV BX,AX", Text()};
constexpr Lines kFetchIndirectInt = {" MOV BX,[BX]", Text()};
constexpr Lines kFetchUnsignedCharTail = {" XOR AH,AH", " MOV BX,AX", Text()};
constexpr Text kFetchIndirectByte = " MOV AL,[BX]";
constexpr Text kCopyToSecondary = " MOV DX,BX";
constexpr Text kSwap = " XCHG BX,DX";
constexpr Text kPrimaryConst = " MOV BX,";
constexpr Text kSecondaryConst = " MOV DX,";
constexpr Text kLiteralAddress = " MOV BX,OFFSET ";
constexpr Text kOffsetPlus = "+";
constexpr Text kStaticAddress = " MOV BX,OFFSET ";
// The blanks and the semicolon, which starts an empty assembler comment, pad the line to the 11
// characters of kUnpushed, so that unpush can overwrite it without moving any text.
constexpr Text kPush = " PUSH BX  ;";
constexpr Text kPop = " POP DX";
// Exchanges BX with the top word through SI; SP itself does not move.
constexpr Lines kSwapStackTop = {" MOV SI,SP", " XCHG [SI],BX", Text()};
constexpr Text kCopySource = " MOV SI,OFFSET ";
constexpr Text kCopyTarget = " MOV DI,";
constexpr Text kCopyTargetTail = " ADD DI,SP";
constexpr Text kCopyCount = " MOV CX,";
// REP counts CX down to zero, which restores the register model without a separate clear. MOVSB
// reads DS:SI and writes ES:DI, and no template here sets the segments or the direction flag, so
// they must already suit the copy.
constexpr Text kCopyBytes = " REP MOVSB";
constexpr Lines kBlockFromPrimary = {" MOV SI,BX", " MOV DI,DX", Text()};
constexpr Text kBlockTargetBack = " MOV BX,DX";
// DI takes SP as it stands, so the room for the block must have been made before these lines.
constexpr Lines kBlockToStack = {" MOV SI,BX", " MOV DI,SP", Text()};
// AX can keep the target address across a block copy because the copy uses only SI, DI and CX.
constexpr Text kPopTarget = " POP AX";
constexpr Text kTargetBack = " MOV BX,AX";
constexpr Text kSecondaryLabel = " MOV DX,OFFSET ";
// The 8086 shifts by one or by CL, so a constant count has to pass through CL. This breaks the
// rule that CX is zero until kShiftCountClear follows.
constexpr Text kShiftCount = " MOV CL,";
constexpr Text kFieldLeft = " SAL BX,CL";
constexpr Text kFieldRightSigned = " SAR BX,CL";
constexpr Text kFieldRightUnsigned = " SHR BX,CL";
constexpr Text kShiftCountClear = " XOR CX,CX";
constexpr Text kFieldMask = " AND BX,";
// SI keeps the unit's address and AX the unit's other bits until kUnitStore uses both; the lines
// written between must leave these two registers alone.
constexpr Lines kUnitFetch = {" MOV SI,DX", " MOV AX,[SI]", Text()};
constexpr Text kUnitClear = " AND AX,";
constexpr Lines kUnitStore = {" OR AX,BX", " MOV [SI],AX", Text()};
constexpr Text kDouble = " ADD BX,BX";
// IMUL writes DX: the left operand waits in SI meanwhile.
constexpr Text kScaleHead = " MOV SI,DX";
constexpr Text kScaleFactor = " MOV AX,";
// IMUL BX multiplies by AX and leaves the product in DX:AX; the low word is the result, and DX
// gets the left operand back from SI.
constexpr Lines kScaleTail = {" IMUL BX", " MOV BX,AX", " MOV DX,SI", Text()};
constexpr Text kStackUp = " ADD SP,";
constexpr Text kStackDown = " SUB SP,";
// The entry of a function whose parameter list ends in "...": BX is made
// the address of the first argument, the caller's count of words (AL)
// above the return address; each word from there down is pushed in turn.
constexpr Lines kFirstArgument = {" MOV BL,AL", " XOR BH,BH", " ADD BX,BX", " ADD BX,SP", Text()};
// DX holds the argument's address while BX carries its word to the stack. Arguments lie from the
// first downwards, so subtracting 2 reaches the next one.
constexpr Lines kCopyArgumentWord = {" MOV DX,BX", " MOV BX,[BX]", " PUSH BX",
                                     " MOV BX,DX", " SUB BX,2",    Text()};

// Calls and jumps.
constexpr Text kArgumentCount = " MOV AL,";
constexpr Text kNoArguments = " XOR AL,AL";
constexpr Text kCall = " CALL ";
constexpr Text kCallPrimary = " CALL BX";
// The case table is written right after this call as data words: a label and a value for each
// case, then one zero word where the next label would stand.
constexpr Text kCallSwitch = " CALL _VEKSWITCH";
constexpr Text kCaseEntry = " DW ";
constexpr Text kCaseSeparator = ",";
constexpr Text kCaseTableEnd = " DW 0";
constexpr Text kReturn = " RET";
constexpr Text kJump = " JMP ";
constexpr Text kJumpLabel = kJump + kLabelPrefix;  // and the label's number
// JNZ takes two bytes and the JMP after it three, so $+5 lands just past the jump: BX zero jumps,
// anything else falls through. The detour is there because a conditional jump reaches only about
// 128 bytes.
constexpr Lines kTestJumpHead = {" OR BX,BX", " JNZ $+5", Text()};

// Binary operators: DX op BX, result in BX.
constexpr Lines kOr = {" OR BX,DX", Text()};
constexpr Lines kXor = {" XOR BX,DX", Text()};
constexpr Lines kAnd = {" AND BX,DX", Text()};
// The count is read from BL before BX is overwritten with the result, and the closing XOR makes CX
// zero again for the comparisons.
constexpr Lines kShiftRight = {" MOV CL,BL", " SAR DX,CL", " MOV BX,DX", " XOR CX,CX", Text()};
constexpr Lines kShiftLeft = {" MOV CL,BL", " SAL DX,CL", " MOV BX,DX", " XOR CX,CX", Text()};
constexpr Lines kAdd = {" ADD BX,DX", Text()};
// Subtraction is not symmetric: the left operand is in DX, so the difference forms there and then
// moves to BX.
constexpr Lines kSubtract = {" SUB DX,BX", " MOV BX,DX", Text()};
constexpr Lines kMultiply = {" MOV AX,DX", " IMUL BX", " MOV BX,AX", Text()};
// CWD sign-extends the dividend, so negative dividends divide correctly.
constexpr Lines kDivide = {" MOV AX,DX", " CWD", " IDIV BX", " MOV BX,AX", Text()};
// IDIV leaves the quotient in AX and the remainder in DX; the exchange brings the remainder into
// BX and leaves the quotient in DX.
constexpr Lines kRemainder = {" MOV AX,DX", " CWD",        " IDIV BX",
                              " MOV BX,AX", " XCHG BX,DX", Text()};
// Unsigned: a zero high word for DIV, and SHR.
constexpr Lines kUnsignedDivide = {" MOV AX,DX", " XOR DX,DX", " DIV BX", " MOV BX,AX", Text()};
constexpr Lines kUnsignedRemainder = {" MOV AX,DX", " XOR DX,DX", " DIV BX", " MOV BX,DX", Text()};
constexpr Lines kUnsignedShiftRight = {" MOV CL,BL", " SHR DX,CL", " MOV BX,DX", " XOR CX,CX",
                                       Text()};

// Comparisons producing 0 or 1: the jump skips the one-byte INC BX when the
// relation does not hold.
constexpr Text kCompareHead = " CMP DX,BX";
// MOV leaves the flags alone, so BX can be cleared between the comparison and the jump that reads
// it; XOR BX,BX would destroy the flags. It depends on CX being zero.
constexpr Text kCompareZero = " MOV BX,CX";
constexpr Text kCompareTail = " INC BX";
// Each constant is named for the relation that gives 1, while its jump tests the opposite one. $+3
// is the two bytes of the jump plus the one of INC BX.
constexpr Text kSkipUnlessEqual = " JNZ $+3";
constexpr Text kSkipUnlessNotEqual = " JE $+3";
constexpr Text kSkipUnlessLessEqual = " JG $+3";
constexpr Text kSkipUnlessGreaterEqual = " JL $+3";
constexpr Text kSkipUnlessLess = " JGE $+3";
constexpr Text kSkipUnlessGreater = " JLE $+3";
// The unsigned relations read the carry flag instead of sign and overflow: 0xFFFF is above 1 here,
// but less than 1 for the signed jumps.
constexpr Text kSkipUnlessBelowEqual = " JA $+3";
constexpr Text kSkipUnlessAboveEqual = " JB $+3";
constexpr Text kSkipUnlessBelow = " JAE $+3";
constexpr Text kSkipUnlessAbove = " JBE $+3";

// For 3 < 5, DX is 3 and BX is 5: CMP sets the flags, BX becomes 0, JGE is not taken and INC makes
// BX 1. For 5 < 3 the jump is taken and BX stays 0.
void compare(Emitter& e, const Text& skip) {
  out_line(e, kCompareHead);
  out_line(e, kCompareZero);
  out_line(e, skip);
  out_line(e, kCompareTail);
}

// Unary operations.
constexpr Lines kNarrowToChar = {" MOV AL,BL", " CBW", " MOV BX,AX", Text()};
// Clearing BH is enough for an unsigned char, since its value is the low byte alone.
constexpr Lines kNarrowToUnsignedChar = {" XOR BH,BH", Text()};
constexpr Lines kNegate = {" NEG BX", Text()};
constexpr Lines kComplement = {" NOT BX", Text()};
// OR sets the flags from the old value before BX is cleared; only a zero value reaches the INC.
constexpr Lines kLogicalNot = {" OR BX,BX", " MOV BX,CX", " JNZ $+3", " INC BX", Text()};
constexpr Text kIncrement = " INC BX";
constexpr Text kAddConst = " ADD BX,";
constexpr Text kDecrement = " DEC BX";
constexpr Text kSubtractConst = " SUB BX,";

// Tests of BX against zero: the conditional jump skips the three-byte JMP.
constexpr Text kZeroTest = " OR BX,BX";
// These are named for the condition that skips the jump, so each serves the opposite test:
// kSkipIfZero makes jump_if_nonzero. OR clears overflow and carry, so the signed jumps depend only
// on sign and zero.
constexpr Text kSkipIfZero = " JZ $+5";
constexpr Text kSkipIfNonzero = " JNZ $+5";
constexpr Text kSkipIfNegative = " JS $+5";
constexpr Text kSkipIfNotPositive = " JLE $+5";
constexpr Text kSkipIfPositive = " JG $+5";
constexpr Text kSkipIfNotNegative = " JGE $+5";

void zero_test_jump(Emitter& e, const Text& skip, int label) {
  out_line(e, kZeroTest);
  out_line(e, skip);
  jump_to(e, label);
}

// Longs: DX:BX the value, the left operand of a binary operation popped
// into SI:AX.
constexpr Text kFetchStaticLongHigh = " MOV DX,";
// A long lies in memory with its low word first, so the high word is two bytes above the symbol's
// address.
constexpr Text kHighWord = "+2";
// The high word is loaded first because loading the low word overwrites the address in BX.
constexpr Lines kFetchIndirectLong = {" MOV DX,[BX+2]", " MOV BX,[BX]", Text()};
constexpr Text kStoreStaticLongHigh = ",DX";
constexpr Lines kStoreIndirectLong = {" POP SI", " MOV [SI],BX", " MOV [SI+2],DX", Text()};
constexpr Text kPushHigh = " PUSH DX";
constexpr Text kPushLow = " PUSH BX";
// The 8086 cannot push a constant, so it goes through AX, which leaves the value in DX:BX
// untouched.
constexpr Text kLoadAx = " MOV AX,";
constexpr Text kPushAx = " PUSH AX";
constexpr Lines kWidenSigned = {" MOV AX,BX", " CWD", Text()};
constexpr Lines kWidenUnsigned = {" XOR DX,DX", Text()};
// The left operand is a single word on the stack while the right one is in DX:BX. CWD overwrites
// DX, so the right operand's high word waits in SI; the high half is pushed before the low, as
// push_long does.
constexpr Lines kWidenPushedSigned = {" POP AX",  " MOV SI,DX", " CWD", " PUSH DX",
                                      " PUSH AX", " MOV DX,SI", Text()};
// CX is zero between templates, so pushing it supplies the zero high word.
constexpr Lines kWidenPushedUnsigned = {" POP AX", " PUSH CX", " PUSH AX", Text()};
// The low word is on top and goes to DX as an int's left operand; the high word is popped into AX
// only to remove it.
constexpr Lines kPopLowWord = {" POP DX", " POP AX", Text()};
constexpr Lines kPopLongLeft = {" POP AX", " POP SI", Text()};
constexpr Lines kLongOr = {" OR BX,AX", " OR DX,SI", Text()};
constexpr Lines kLongXor = {" XOR BX,AX", " XOR DX,SI", Text()};
constexpr Lines kLongAnd = {" AND BX,AX", " AND DX,SI", Text()};
constexpr Lines kLongAdd = {" ADD BX,AX", " ADC DX,SI", Text()};
// The difference forms in SI:AX, where the left operand is, and moves to DX:BX afterwards. SBB has
// to follow SUB directly to take in its borrow.
constexpr Lines kLongSubtract = {" SUB AX,BX", " SBB SI,DX", " MOV BX,AX", " MOV DX,SI", Text()};
// A comparison subtracts the words with the borrow between them: the flags
// then order the two longs for the jumps that read the sign, overflow and
// carry (JL, JGE, JB, JAE); ">" and "<=" subtract the other way round.
// Equality ORs the two words of the difference.
constexpr Lines kLongLeftMinusRight = {" SUB AX,BX", " SBB SI,DX", Text()};
constexpr Lines kLongRightMinusLeft = {" SUB BX,AX", " SBB DX,SI", Text()};
constexpr Lines kLongDifference = {" XOR BX,AX", " XOR DX,SI", " OR BX,DX", Text()};
// NEG BX sets the carry unless BX was zero, and SBB takes it from the high word with CX as zero.
// For the value 1, DX stays 0, BX becomes 0xFFFF with a carry, and DX becomes 0xFFFF: -1.
constexpr Lines kNegateLong = {" NEG DX", " NEG BX", " SBB DX,CX", Text()};
constexpr Lines kComplementLong = {" NOT DX", " NOT BX", Text()};
// BX ends nonzero when either word is, so 0x10000, whose low word is 0, still counts as true.
constexpr Lines kLongToTruth = {" OR BX,DX", Text()};
constexpr Text kCarryIn = " ADC DX,CX";
constexpr Text kBorrowIn = " SBB DX,CX";
// DX changes places with the word on the stack, then BX is pushed below it. The long then lies as
// push_long would leave it, and the old top word ends in BX.
constexpr Lines kSwapStackTopLong = {" MOV SI,SP", " XCHG [SI],DX", " PUSH BX", " MOV BX,DX",
                                     Text()};
constexpr Lines kLongResult = {" MOV AX,BX", Text()};
// The value fits an int when its high word equals the sign extension of its low word. For 40000,
// BX is 0x9C40, CWD gives 0xFFFF and the high word is 0, so the jump is taken. On that path DX has
// been overwritten, and the old high word is in SI.
constexpr Lines kIntValueTest = {" MOV AX,BX", " MOV SI,DX", " CWD",
                                 " CMP DX,SI", " JZ $+5",    Text()};

// The run-time routines, in the order of their bits in long_routines_used.
enum LongCall : uint8_t {
  // The number of each enumerator is both its row in kLongCalls and its bit in long_routines_used,
  // so a change of order here must be made in the table as well.
  kLongMultiply,
  kLongDivide,
  kLongRemainder,
  kLongUnsignedDivide,
  kLongUnsignedRemainder,
  kLongShiftLeft,
  kLongShiftRight,
  kLongUnsignedShiftRight,
  kLongCallCount,
};
struct LongCallLines {
  Text call;
  Text declaration;
};
constexpr LongCallLines kLongCalls[kLongCallCount] = {
    {" CALL __lmul", " EXTRN __lmul:NEAR"},   {" CALL __ldiv", " EXTRN __ldiv:NEAR"},
    {" CALL __lmod", " EXTRN __lmod:NEAR"},   {" CALL __ludiv", " EXTRN __ludiv:NEAR"},
    {" CALL __lumod", " EXTRN __lumod:NEAR"}, {" CALL __lshl", " EXTRN __lshl:NEAR"},
    {" CALL __lshr", " EXTRN __lshr:NEAR"},   {" CALL __lushr", " EXTRN __lushr:NEAR"},
};
static_assert(kLongCallCount <= 8, "a bit each in long_routines_used");

// Setting the bit with each call lets long_routine_externs declare just the routines that were
// called. No stack level is moved here, so any change of the stack by the routine is for the
// caller to count.
void call_long_routine(Emitter& e, ModuleState& m, LongCall routine) {
  out_line(e, kLongCalls[routine].call);
  m.long_routines_used |= uint8_t(1u << routine);
}

// The two words of a long, each as the 16-bit number a template writes.
int low_word(int value) { return int16_t(uint16_t(value & 0xFFFF)); }
// Going through uint32_t makes the shift a plain move of bits for negative values too: 70000 gives
// 1, with 4464 as its low word, and -1 gives -1 for both words.
int high_word(int value) { return low_word(int(uint32_t(value) >> 16)); }

// The last step of the difference sets the flags, and clearing BX by MOV keeps them for the jump.
// The pops remove four bytes without moving the stack level, so the caller has to count them.
void long_compare(Emitter& e, const Text* difference, const Text& skip) {
  out_lines(e, kPopLongLeft);
  out_lines(e, difference);
  out_line(e, kCompareZero);
  out_line(e, skip);
  out_line(e, kCompareTail);
}

// As in long_compare, the four bytes popped are not entered in the stack level here.
void long_logic(Emitter& e, const Text* lines) {
  out_lines(e, kPopLongLeft);
  out_lines(e, lines);
}

constexpr Text kUnpushed = " XCHG DX,BX";  // as long as kPush
static_assert(kUnpushed.size == kPush.size, "unpush rewrites the push in place");

}  // namespace

// The counter is raised before it is used, so each call gives a number above the one before.
int new_label(ModuleState& m) { return static_cast<int>(++m.label_counter); }

// Writes a reference inside a line and leaves the line open, whereas define_label writes a
// complete line with the colon.
void put_label(Emitter& e, int n) {
  out_text(e, kLabelPrefix);
  out_unsigned(e, static_cast<uint32_t>(n));
}

void define_label(Emitter& e, int n) { label_line(e, kLabelPrefix, static_cast<uint32_t>(n), ':'); }

void fetch_static(Emitter& e, const uint8_t* symbol) {
  out_text(e, is_byte_object(symbol) ? kFetchStaticChar : kFetchStaticWord);
  out_symbol_name(e, symbol);
  new_line(e);
  if (is_byte_object(symbol)) out_lines(e, kFetchStaticCharTail);
}

void load_local_address(Emitter& e, const FunctionState& f, const uint8_t* symbol) {
  load_stack_address(e, f, value(symbol));
}

// Levels are byte offsets that fall with each push, so the difference is the distance from the
// present SP: level -4 with the stack at -10 gives 6. A stack level that has drifted makes every
// such address wrong.
void load_stack_address(Emitter& e, const FunctionState& f, int level) {
  number_line(e, kLocalAddress, level - f.stack_level);
  out_line(e, kLocalAddressTail);
}

// Only BL is stored for a byte object, and BX is not narrowed, so it may still hold more than the
// object received.
void store_static(Emitter& e, const uint8_t* symbol) {
  out_text(e, kStoreStatic);
  out_symbol_name(e, symbol);
  out_line(e, is_byte_object(symbol) ? kStoreStaticByte : kStoreStaticWord);
}

// DX must hold the address and BX the value. Every type other than kCharType is treated as a word.
void store_indirect(Emitter& e, int type) {
  out_lines(e, type == kCharType ? kStoreIndirectChar : kStoreIndirectInt);
}

void fetch_indirect(Emitter& e, int type) {
  out_lines(e, type == kCharType ? kFetchIndirectChar : kFetchIndirectInt);
}

void fetch_static_unsigned_char(Emitter& e, const uint8_t* symbol) {
  out_text(e, kFetchStaticChar);
  out_symbol_name(e, symbol);
  new_line(e);
  out_lines(e, kFetchUnsignedCharTail);
}

void fetch_indirect_unsigned_char(Emitter& e) {
  out_line(e, kFetchIndirectByte);
  out_lines(e, kFetchUnsignedCharTail);
}

void copy_to_secondary(Emitter& e) { out_line(e, kCopyToSecondary); }
void swap_registers(Emitter& e) { out_line(e, kSwap); }
void load_primary_const(Emitter& e, int n) { number_line(e, kPrimaryConst, n); }
void load_secondary_const(Emitter& e, int n) { number_line(e, kSecondaryConst, n); }

// The function's literals share one label, and each is reached by its byte offset from it.
void load_literal_address(Emitter& e, const FunctionState& f, int offset) {
  out_text(e, kLiteralAddress);
  put_label(e, f.literal_label);
  out_text(e, kOffsetPlus);
  out_dec(e, offset);
  new_line(e);
}

void load_static_address(Emitter& e, const uint8_t* symbol) {
  out_text(e, kStaticAddress);
  out_symbol_name(e, symbol);
  new_line(e);
}

// The stack level moves before the template is written: nothing written
// reads it, and the function state need not be kept across the writing.
void push_primary(Emitter& e, FunctionState& f) {
  f.stack_level -= 2;
  out_line(e, kPush);
}

void pop_secondary(Emitter& e, FunctionState& f) {
  f.stack_level += 2;
  out_line(e, kPop);
}

void swap_stack_top(Emitter& e) { out_lines(e, kSwapStackTop); }

// The target is computed from SP as in load_stack_address, but in DI, so BX and DX come through
// unchanged.
void copy_to_local(Emitter& e, const FunctionState& f, int label, const uint8_t* local, int bytes) {
  out_text(e, kCopySource);
  put_label(e, label);
  new_line(e);
  number_line(e, kCopyTarget, value(local) - f.stack_level);
  out_line(e, kCopyTargetTail);
  number_line(e, kCopyCount, bytes);
  out_line(e, kCopyBytes);
}

namespace {
void copy_bytes(Emitter& e, int bytes) {
  number_line(e, kCopyCount, bytes);
  out_line(e, kCopyBytes);
}
}  // namespace

// BX is the source and DX the target on entry; BX ends as the target's address, and DX still holds
// it too.
void copy_block(Emitter& e, int bytes) {
  out_lines(e, kBlockFromPrimary);
  copy_bytes(e, bytes);
  out_line(e, kBlockTargetBack);
}

// The stack is lowered first, so that SP is the block's lowest address when it is copied to DI: 6
// bytes at level -4 write SUB SP,6 and leave the level at -10.
void push_block(Emitter& e, FunctionState& f, int bytes) {
  adjust_stack(e, f, f.stack_level - bytes);
  out_lines(e, kBlockToStack);
  copy_bytes(e, bytes);
}

// Expects an address on top of the stack and the source in BX. The address moves to AX, the block
// takes its place on the stack, and the address ends in BX; the level changes by 2 minus the
// block's bytes.
void push_block_under_target(Emitter& e, FunctionState& f, int bytes) {
  out_line(e, kPopTarget);
  f.stack_level += 2;
  push_block(e, f, bytes);
  out_line(e, kTargetBack);
}

namespace {
// The low `width` bits moved up by `bit`, as the signed word a template
// writes.
int field_mask(int width, int bit = 0) {
  // A field of width 3 at bit 4 gives 7 shifted to 0x70, written as 112. The cast turns a mask
  // that includes bit 15 into the negative number with the same bits.
  const uint32_t low = width >= 16 ? 0xFFFFu : (1u << width) - 1;
  return static_cast<int16_t>(static_cast<uint16_t>(low << bit));
}

void shift_primary(Emitter& e, const Text& shift, int count) {
  // A count of zero writes nothing and leaves CX at zero; after any other count the caller must
  // clear it.
  if (count == 0) return;
  number_line(e, kShiftCount, count);
  out_line(e, shift);
}

// BX holds the unit with the field in place: the field's value from it
// (a signed one moved to the top and back with its sign; an unsigned one
// down, masked when `masked`, that is when the other bits are not zero).
void field_from_unit(Emitter& e, int bit, int width, bool is_unsigned, bool masked) {
  if (is_unsigned) {
    shift_primary(e, kFieldRightUnsigned, bit);
    // CL was loaded only if there was a shift, so only then is the clear needed.
    if (bit != 0) out_line(e, kShiftCountClear);
    // A field that reaches bit 15 needs no mask, since SHR has already filled the bits above it
    // with zeros.
    if (masked && bit + width < 16) number_line(e, kFieldMask, field_mask(width));
    return;
  }
  // For width 3 at bit 4, a left shift of 9 puts the field's top bit at bit 15, and a right shift
  // of 13 brings the field down with copies of that sign. One clear of CX serves both shifts; a
  // field of 16 bits has no shift and needs none.
  shift_primary(e, kFieldLeft, 16 - bit - width);
  shift_primary(e, kFieldRightSigned, 16 - width);
  if (width != 16) out_line(e, kShiftCountClear);
}
}  // namespace

void fetch_bit_field(Emitter& e, int bit, int width, bool is_unsigned) {
  out_lines(e, kFetchIndirectInt);
  field_from_unit(e, bit, width, is_unsigned, true);
}

// DX holds the unit's address and BX the new value. For width 3 at bit 4 the unit is ANDed with
// -113 to empty the field, and the value is masked with 7, moved up by 4 and ORed in.
void store_bit_field(Emitter& e, int bit, int width, bool is_unsigned) {
  out_lines(e, kUnitFetch);
  number_line(e, kUnitClear, static_cast<int16_t>(~field_mask(width, bit)));
  // Without this mask the upper bits of a value too large for the field would spill into its
  // neighbours.
  if (width < 16) number_line(e, kFieldMask, field_mask(width));
  shift_primary(e, kFieldLeft, bit);
  if (bit != 0) out_line(e, kShiftCountClear);
  out_lines(e, kUnitStore);
  // BX still holds just the field's bits in place, since the OR went into AX, so no mask is
  // needed. The result is what the field can hold: storing 9 in an unsigned field of width 3 gives
  // 1.
  field_from_unit(e, bit, width, is_unsigned, false);
}

void load_secondary_label(Emitter& e, int label) {
  out_text(e, kSecondaryLabel);
  put_label(e, label);
  new_line(e);
}

void double_primary(Emitter& e) { out_line(e, kDouble); }

// Sizes 2 and 4 take one and two doublings, which leave DX alone; other sizes above 1 use IMUL,
// with the left operand saved in SI.
void scale_primary(Emitter& e, int size) {
  if (size == 1) return;
  if (size == 2 || size == 4) {
    for (int n = size; n > 1; n /= 2) out_line(e, kDouble);
    return;
  }
  out_line(e, kScaleHead);
  number_line(e, kScaleFactor, size);
  out_lines(e, kScaleTail);
}

// Moving to a higher level releases stack and to a lower one reserves it: from -10 to -4 writes
// ADD SP,6. Equal levels write nothing.
void adjust_stack(Emitter& e, FunctionState& f, int new_level) {
  const int d = new_level - f.stack_level;
  f.stack_level = new_level;
  if (d > 0) number_line(e, kStackUp, d);
  if (d < 0) number_line(e, kStackDown, -d);
}

// Must come first in the function, while SP still points at the return address. With AL at 3, BX
// becomes SP+6, the first of three words. After the named words are copied, BX points at the first
// unnamed argument and is pushed too, so two named words lower the level by 6.
void variadic_entry(Emitter& e, FunctionState& f, int named_words) {
  out_lines(e, kFirstArgument);
  for (int n = 0; n < named_words; ++n) out_lines(e, kCopyArgumentWord);
  out_line(e, kPush);
  f.stack_level -= 2 * (named_words + 1);
}

// The count is in words and goes in AL, where the entry written by variadic_entry reads it.
void pass_argument_count(Emitter& e, int count) {
  if (count != 0) {
    number_line(e, kArgumentCount, count);
  } else {
    out_line(e, kNoArguments);
  }
}

void call_named(Emitter& e, const char* name) {
  out_text(e, kCall);
  out_name(e, name);
  new_line(e);
}

void call_primary(Emitter& e) { out_line(e, kCallPrimary); }

// The flag records for the rest of the module that the switch routine is called.
void call_switch(Emitter& e, ModuleState& m) {
  out_line(e, kCallSwitch);
  m.switch_used = true;
}

void case_entry(Emitter& e, int label, int value) {
  out_text(e, kCaseEntry);
  put_label(e, label);
  out_text(e, kCaseSeparator);
  out_dec(e, value);
  new_line(e);
}

void case_table_end(Emitter& e) { out_line(e, kCaseTableEnd); }

void return_from_function(Emitter& e) { out_line(e, kReturn); }

void jump_to(Emitter& e, int label) { label_line(e, kJumpLabel, static_cast<uint32_t>(label), 0); }

void test_jump(Emitter& e, int label) {
  out_lines(e, kTestJumpHead);
  jump_to(e, label);
}

// These operators expect the left operand in DX and the right in BX, already popped by
// pop_secondary or put there by unpush. DX is not preserved by all of them: shifts, subtraction,
// multiplication and division change it.
void op_or(Emitter& e) { out_lines(e, kOr); }
void op_xor(Emitter& e) { out_lines(e, kXor); }
void op_and(Emitter& e) { out_lines(e, kAnd); }
void op_equal(Emitter& e) { compare(e, kSkipUnlessEqual); }
void op_not_equal(Emitter& e) { compare(e, kSkipUnlessNotEqual); }
void op_less_equal(Emitter& e) { compare(e, kSkipUnlessLessEqual); }
void op_greater_equal(Emitter& e) { compare(e, kSkipUnlessGreaterEqual); }
void op_less(Emitter& e) { compare(e, kSkipUnlessLess); }
void op_greater(Emitter& e) { compare(e, kSkipUnlessGreater); }
void op_below_equal(Emitter& e) { compare(e, kSkipUnlessBelowEqual); }
void op_above_equal(Emitter& e) { compare(e, kSkipUnlessAboveEqual); }
void op_below(Emitter& e) { compare(e, kSkipUnlessBelow); }
void op_above(Emitter& e) { compare(e, kSkipUnlessAbove); }
void op_shift_right(Emitter& e) { out_lines(e, kShiftRight); }
void op_shift_left(Emitter& e) { out_lines(e, kShiftLeft); }
void op_add(Emitter& e) { out_lines(e, kAdd); }
void op_subtract(Emitter& e) { out_lines(e, kSubtract); }
void op_multiply(Emitter& e) { out_lines(e, kMultiply); }
void op_divide(Emitter& e) { out_lines(e, kDivide); }
void op_remainder(Emitter& e) { out_lines(e, kRemainder); }
void op_unsigned_divide(Emitter& e) { out_lines(e, kUnsignedDivide); }
void op_unsigned_remainder(Emitter& e) { out_lines(e, kUnsignedRemainder); }
void op_unsigned_shift_right(Emitter& e) { out_lines(e, kUnsignedShiftRight); }

void negate_primary(Emitter& e) { out_lines(e, kNegate); }
void narrow_to_char(Emitter& e, bool is_unsigned) {
  out_lines(e, is_unsigned ? kNarrowToUnsignedChar : kNarrowToChar);
}
void complement_primary(Emitter& e) { out_lines(e, kComplement); }
void logical_not_primary(Emitter& e) { out_lines(e, kLogicalNot); }

// One or two INCs take a byte each, less than an ADD with a constant; a k of zero writes nothing.
void increment_by(Emitter& e, int k) {
  if (k > 2) {
    number_line(e, kAddConst, k);
    return;
  }
  for (int i = 0; i < k; ++i) out_line(e, kIncrement);
}

void decrement_by(Emitter& e, int k) {
  if (k > 2) {
    number_line(e, kSubtractConst, k);
    return;
  }
  for (int i = 0; i < k; ++i) out_line(e, kDecrement);
}

void jump_if_nonzero(Emitter& e, int label) { zero_test_jump(e, kSkipIfZero, label); }
void jump_if_zero(Emitter& e, int label) { zero_test_jump(e, kSkipIfNonzero, label); }
void jump_if_not_negative(Emitter& e, int label) { zero_test_jump(e, kSkipIfNegative, label); }
void jump_if_positive(Emitter& e, int label) { zero_test_jump(e, kSkipIfNotPositive, label); }
void jump_if_not_positive(Emitter& e, int label) { zero_test_jump(e, kSkipIfPositive, label); }
void jump_if_negative(Emitter& e, int label) { zero_test_jump(e, kSkipIfNotNegative, label); }
// It has the form of the other tests so that it can be passed to zero_jump, which then removes the
// staged text and puts nothing in its place.
void jump_never(Emitter&, int) {}

void fetch_static_long(Emitter& e, const uint8_t* symbol) {
  out_text(e, kFetchStaticWord);
  out_symbol_name(e, symbol);
  new_line(e);
  out_text(e, kFetchStaticLongHigh);
  out_symbol_name(e, symbol);
  out_line(e, kHighWord);
}

void fetch_indirect_long(Emitter& e) { out_lines(e, kFetchIndirectLong); }

void store_static_long(Emitter& e, const uint8_t* symbol) {
  out_text(e, kStoreStatic);
  out_symbol_name(e, symbol);
  out_line(e, kStoreStaticWord);
  out_text(e, kStoreStatic);
  out_symbol_name(e, symbol);
  out_text(e, kHighWord);
  out_line(e, kStoreStaticLongHigh);
}

// The address was pushed before the value was computed, and the POP in the template takes it off,
// hence the 2. The value stays in DX:BX.
void store_indirect_long(Emitter& e, FunctionState& f) {
  f.stack_level += 2;
  out_lines(e, kStoreIndirectLong);
}

void load_long_const(Emitter& e, int value) {
  number_line(e, kPrimaryConst, low_word(value));
  number_line(e, kSecondaryConst, high_word(value));
}

// The high word goes first so that the low word ends at the lower address, the order of a long in
// memory and the one kPopLongLeft expects.
void push_long(Emitter& e, FunctionState& f) {
  f.stack_level -= 4;
  out_line(e, kPushHigh);
  out_line(e, kPushLow);
}

void push_long_const(Emitter& e, FunctionState& f, int value) {
  f.stack_level -= 4;
  number_line(e, kLoadAx, high_word(value));
  out_line(e, kPushAx);
  number_line(e, kLoadAx, low_word(value));
  out_line(e, kPushAx);
}

void widen_primary(Emitter& e, bool is_unsigned) {
  out_lines(e, is_unsigned ? kWidenUnsigned : kWidenSigned);
}

// One word on the stack becomes two, so the level falls by 2 in all, although the template pops
// and pushes.
void widen_pushed_left(Emitter& e, FunctionState& f, bool is_unsigned) {
  f.stack_level -= 2;
  out_lines(e, is_unsigned ? kWidenPushedUnsigned : kWidenPushedSigned);
}

void pop_long_low_word(Emitter& e, FunctionState& f) {
  f.stack_level += 4;
  out_lines(e, kPopLowWord);
}

// The unused ModuleState gives these the same signature as the operators that call a run-time
// routine and must record it.
void long_or(Emitter& e, ModuleState&) { long_logic(e, kLongOr); }
void long_xor(Emitter& e, ModuleState&) { long_logic(e, kLongXor); }
void long_and(Emitter& e, ModuleState&) { long_logic(e, kLongAnd); }
void long_add(Emitter& e, ModuleState&) { long_logic(e, kLongAdd); }
void long_subtract(Emitter& e, ModuleState&) { long_logic(e, kLongSubtract); }
void long_equal(Emitter& e, ModuleState&) { long_compare(e, kLongDifference, kSkipUnlessEqual); }
void long_not_equal(Emitter& e, ModuleState&) {
  long_compare(e, kLongDifference, kSkipUnlessNotEqual);
}
void long_less(Emitter& e, ModuleState&) { long_compare(e, kLongLeftMinusRight, kSkipUnlessLess); }
void long_greater_equal(Emitter& e, ModuleState&) {
  long_compare(e, kLongLeftMinusRight, kSkipUnlessGreaterEqual);
}
// left > right is right < left; left <= right is right >= left.
void long_greater(Emitter& e, ModuleState&) {
  long_compare(e, kLongRightMinusLeft, kSkipUnlessLess);
}
void long_less_equal(Emitter& e, ModuleState&) {
  long_compare(e, kLongRightMinusLeft, kSkipUnlessGreaterEqual);
}
void long_below(Emitter& e, ModuleState&) {
  long_compare(e, kLongLeftMinusRight, kSkipUnlessBelow);
}
void long_above_equal(Emitter& e, ModuleState&) {
  long_compare(e, kLongLeftMinusRight, kSkipUnlessAboveEqual);
}
void long_above(Emitter& e, ModuleState&) {
  long_compare(e, kLongRightMinusLeft, kSkipUnlessBelow);
}
void long_below_equal(Emitter& e, ModuleState&) {
  long_compare(e, kLongRightMinusLeft, kSkipUnlessAboveEqual);
}
void long_multiply(Emitter& e, ModuleState& m) { call_long_routine(e, m, kLongMultiply); }
void long_divide(Emitter& e, ModuleState& m) { call_long_routine(e, m, kLongDivide); }
void long_remainder(Emitter& e, ModuleState& m) { call_long_routine(e, m, kLongRemainder); }
void long_unsigned_divide(Emitter& e, ModuleState& m) {
  call_long_routine(e, m, kLongUnsignedDivide);
}
void long_unsigned_remainder(Emitter& e, ModuleState& m) {
  call_long_routine(e, m, kLongUnsignedRemainder);
}
void long_shift_left(Emitter& e, ModuleState& m) { call_long_routine(e, m, kLongShiftLeft); }
void long_shift_right(Emitter& e, ModuleState& m) { call_long_routine(e, m, kLongShiftRight); }
void long_unsigned_shift_right(Emitter& e, ModuleState& m) {
  call_long_routine(e, m, kLongUnsignedShiftRight);
}

// The bits are complete only when all the code that may call these routines has been generated, so
// this has to come after it.
void long_routine_externs(Emitter& e, const ModuleState& m) {
  for (int i = 0; i < kLongCallCount; ++i) {
    if ((m.long_routines_used >> i & 1) == 0) continue;
    out_line(e, kLongCalls[i].declaration);
  }
}

void negate_long(Emitter& e) { out_lines(e, kNegateLong); }
void complement_long(Emitter& e) { out_lines(e, kComplementLong); }
void long_to_truth(Emitter& e) { out_lines(e, kLongToTruth); }

// INC and DEC leave the carry flag alone, so even a step of 1 uses ADD or SUB here. With BX at
// 0xFFFF and k at 1, BX becomes 0 and the carry adds 1 to DX.
void step_long(Emitter& e, int k, bool increment) {
  number_line(e, increment ? kAddConst : kSubtractConst, k);
  out_line(e, increment ? kCarryIn : kBorrowIn);
}

// The top word leaves the stack and a long of two words goes on, a net fall of 2.
void swap_stack_top_long(Emitter& e, FunctionState& f) {
  f.stack_level -= 2;
  out_lines(e, kSwapStackTopLong);
}

void long_result(Emitter& e) { out_lines(e, kLongResult); }

void jump_unless_int_value(Emitter& e, int label) {
  out_lines(e, kIntValueTest);
  jump_to(e, label);
}

// Every local offset staged after the push was computed with the pushed
// word on the stack; with the push gone each is 2 too large. The offsets
// are the numbers ending the line before each " ADD BX,SP".
void unpush(Emitter& e, FunctionState& f, int position) {
  // Raises the level as pop_secondary would, without writing a pop. It comes before the early
  // return, so the level is right even when the push was never staged.
  f.stack_level += 2;
  // After a staging buffer overflow the push may never have been staged;
  // then there is nothing to rewrite (the error has been reported).
  if (position + kUnpushed.size > e.stage_next) return;
  // The exchange puts the left operand straight into DX, so the code staged after it must not
  // change DX. Equal length means no text behind it moves.
  std::memcpy(stage_at(e, position), kUnpushed.chars, static_cast<size_t>(kUnpushed.size));
  const int tail = kLocalAddressTail.size;
  const char last = kLocalAddressTail.chars[tail - 1];
  // From the end back: each tail is found by its last character (memrchr),
  // at a start p with position < p <= stage_next - tail. The digits rewritten
  // stay digits, so no tail is made or broken by the rewriting.
  for (int end = e.stage_next - 1; end >= position + tail;) {
    // The search covers the places where a tail's last character can stand, from position + tail
    // up to and including end.
    const void* found = memrchr(stage_at(e, position + tail), last,
                                static_cast<size_t>(end - (position + tail) + 1));
    if (found == nullptr) break;
    end = static_cast<int>(static_cast<const char*>(found) - e.stage.data());
    const int p = end - tail + 1;
    // Stepping past this character, whether it ended a tail or not, guarantees that the loop moves
    // on.
    --end;
    if (std::strncmp(stage_at(e, p), kLocalAddressTail.chars, tail) != 0) continue;
    // The 2 to subtract enters as a borrow at the last digit; p - 2 steps over the line end to
    // reach it. 12 becomes 10, and 10 becomes 08: 0 - 2 gives 8 with a borrow of 1, which takes
    // the 1 to 0. The leading zero stays so that the length does not change.
    int borrow = 2;
    for (int q = p - 2; q > position && e.stage[q] >= '0' && e.stage[q] <= '9'; --q) {
      int digit = e.stage[q] - '0' - borrow;
      borrow = 0;
      if (digit < 0) {
        digit += 10;
        borrow = 1;
      }
      e.stage[q] = static_cast<char>('0' + digit);
    }
  }
}

// Everything staged from position on is dropped first, so BX must already hold the value to test
// at that point; the test then writes its own comparison with zero and the jump.
void zero_jump(Emitter& e, ZeroTestRoutine test, int label, int position) {
  cut_back_stage(e, position);
  test(e, label);
}

}  // namespace vek
