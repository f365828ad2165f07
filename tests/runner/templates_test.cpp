// Every template the code generator writes goes through the NASM
// translation: a template the translation does not know fails here, and so
// does a form the translation knows that no template writes any more.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "compiler/compilation.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/framing.h"
#include "compiler/emit/output.h"
#include "compiler/emit/peephole.h"
#include "compiler/symbols/symbols.h"
#include "platform/memory_platform.h"
#include "runner/translate/translate.h"

namespace {

using vek::Compilation;

// Each routine of the code generator and the module framing, with operands
// that take each of its branches (char and int, near and far, zero and not).
const std::function<void(Compilation&)> kRoutines[] = {
    [](Compilation& c) { vek::define_label(c.emit, 12); },
    [](Compilation& c) {
      for (int type : {vek::kCharType, vek::kIntType}) {
        for (int identity : {vek::kVariable, vek::kPointer}) {
          // The name depends on the type alone, so the second pass of the inner loop adds "gc" or
          // "gi" again with the other identity. set_identity then puts this pass's identity on
          // whichever record add_symbol returned, so the three routines below meet both
          // identities.
          uint8_t* s = vek::add_symbol(c, type == vek::kCharType ? "gc" : "gi", identity, type, 0,
                                       vek::kGlobalTable, vek::kStatic);
          vek::set_identity(s, identity);
          vek::fetch_static(c.emit, s);
          vek::store_static(c.emit, s);
          vek::load_static_address(c.emit, s);
        }
      }
    },
    [](Compilation& c) {
      uint8_t* local = vek::add_symbol(c, "l", vek::kVariable, vek::kIntType, 4, vek::kLocalTable,
                                       vek::kAutomatic);
      vek::load_local_address(c.emit, c.function, local);
    },
    [](Compilation& c) {
      for (int type : {vek::kCharType, vek::kIntType}) {
        vek::store_indirect(c.emit, type);
        vek::fetch_indirect(c.emit, type);
      }
    },
    [](Compilation& c) { vek::copy_to_secondary(c.emit); },
    [](Compilation& c) { vek::swap_registers(c.emit); },
    [](Compilation& c) {
      // The translation has to take a constant with a minus sign as well as one without, so both
      // kinds are written.
      vek::load_primary_const(c.emit, -5);
      vek::load_secondary_const(c.emit, 300);
      vek::load_literal_address(c.emit, c.function, 3);
    },
    [](Compilation& c) { vek::push_primary(c.emit, c.function); },
    [](Compilation& c) { vek::pop_secondary(c.emit, c.function); },
    [](Compilation& c) { vek::swap_stack_top(c.emit); },
    [](Compilation& c) { vek::double_primary(c.emit); },
    [](Compilation& c) {
      vek::copy_block(c.emit, 6);
      vek::push_block(c.emit, c.function, 4);
      vek::push_block_under_target(c.emit, c.function, 4);
      vek::load_secondary_label(c.emit, 9);
    },
    [](Compilation& c) {
      // Signed and unsigned, at bit 0 and above it, narrow and 16 bits wide.
      for (bool is_unsigned : {false, true}) {
        // A field of 5 bits covers bits 0 to 4 when it starts at bit 0, and bits 3 to 7 when it
        // starts at bit 3, where its value also has to be shifted into place.
        for (int bit : {0, 3}) {
          vek::fetch_bit_field(c.emit, bit, 5, is_unsigned);
          vek::store_bit_field(c.emit, bit, 5, is_unsigned);
        }
        // A field of 16 bits fills the whole word and can start only at bit 0, so it stands
        // outside the loop over start bits.
        vek::fetch_bit_field(c.emit, 0, 16, is_unsigned);
        vek::store_bit_field(c.emit, 0, 16, is_unsigned);
      }
    },
    [](Compilation& c) { vek::variadic_entry(c.emit, c.function, 2); },
    [](Compilation& c) {
      // Both targets are taken from stack_level as it stands at the call, so the pointer has to
      // move whatever level the earlier routines left behind.
      vek::adjust_stack(c.emit, c.function, c.function.stack_level + 4);
      vek::adjust_stack(c.emit, c.function, c.function.stack_level - 4);
    },
    [](Compilation& c) {
      vek::pass_argument_count(c.emit, 0);
      vek::pass_argument_count(c.emit, 3);
      vek::call_named(c.emit, "f");
    },
    [](Compilation& c) { vek::call_primary(c.emit); },
    [](Compilation& c) {
      vek::call_switch(c.emit, c.module);
      vek::case_entry(c.emit, 7, -2);
      vek::case_table_end(c.emit);
    },
    [](Compilation& c) { vek::return_from_function(c.emit); },
    [](Compilation& c) {
      vek::jump_to(c.emit, 3);
      vek::test_jump(c.emit, 3);
      // The six routines share one signature, so a loop can run them with the same label. Label 3
      // need not be defined anywhere, because the test translates each line by itself and never
      // resolves a jump.
      for (vek::ZeroTestRoutine jump :
           {vek::jump_if_nonzero, vek::jump_if_zero, vek::jump_if_not_negative,
            vek::jump_if_positive, vek::jump_if_not_positive, vek::jump_if_negative}) {
        jump(c.emit, 3);
      }
    },
    [](Compilation& c) { vek::op_or(c.emit); },
    [](Compilation& c) { vek::op_xor(c.emit); },
    [](Compilation& c) { vek::op_and(c.emit); },
    [](Compilation& c) { vek::op_equal(c.emit); },
    [](Compilation& c) { vek::op_not_equal(c.emit); },
    [](Compilation& c) { vek::op_less_equal(c.emit); },
    [](Compilation& c) { vek::op_greater_equal(c.emit); },
    [](Compilation& c) { vek::op_less(c.emit); },
    [](Compilation& c) { vek::op_greater(c.emit); },
    [](Compilation& c) { vek::op_below_equal(c.emit); },
    [](Compilation& c) { vek::op_above_equal(c.emit); },
    [](Compilation& c) { vek::op_below(c.emit); },
    [](Compilation& c) { vek::op_above(c.emit); },
    [](Compilation& c) { vek::op_shift_right(c.emit); },
    [](Compilation& c) { vek::op_shift_left(c.emit); },
    [](Compilation& c) { vek::op_add(c.emit); },
    [](Compilation& c) { vek::op_subtract(c.emit); },
    [](Compilation& c) { vek::op_multiply(c.emit); },
    [](Compilation& c) { vek::op_divide(c.emit); },
    [](Compilation& c) { vek::op_remainder(c.emit); },
    [](Compilation& c) { vek::negate_primary(c.emit); },
    [](Compilation& c) { vek::complement_primary(c.emit); },
    [](Compilation& c) { vek::logical_not_primary(c.emit); },
    [](Compilation& c) {
      for (int k : {1, 2, 5}) {
        vek::increment_by(c.emit, k);
        vek::decrement_by(c.emit, k);
      }
    },
    [](Compilation& c) {
      uint8_t* s = vek::add_symbol(c, "gl", vek::kVariable, vek::kIntType, 0, vek::kGlobalTable,
                                   vek::kStatic);
      vek::fetch_static_long(c.emit, s);
      vek::store_static_long(c.emit, s);
      vek::fetch_indirect_long(c.emit);
      vek::store_indirect_long(c.emit, c.function);
      // Neither long constant fits in 16 bits, so both words carry something: 70000 is 1 * 65536 +
      // 4464, and -100000 is -2 * 65536 + 31072.
      vek::load_long_const(c.emit, -100000);
      vek::push_long(c.emit, c.function);
      vek::push_long_const(c.emit, c.function, 70000);
      for (bool is_unsigned : {false, true}) {
        vek::widen_primary(c.emit, is_unsigned);
        vek::widen_pushed_left(c.emit, c.function, is_unsigned);
      }
      vek::pop_long_low_word(c.emit, c.function);
      // Unlike the int operators above, these take c.module as well as the output, so they are run
      // through their own pointer type.
      for (vek::LongRoutine op :
           {vek::long_or, vek::long_xor, vek::long_and, vek::long_equal, vek::long_not_equal,
            vek::long_less_equal, vek::long_greater_equal, vek::long_less, vek::long_greater,
            vek::long_below_equal, vek::long_above_equal, vek::long_below, vek::long_above,
            vek::long_add, vek::long_subtract}) {
        op(c.emit, c.module);
      }
      vek::negate_long(c.emit);
      vek::complement_long(c.emit);
      vek::long_to_truth(c.emit);
      vek::step_long(c.emit, 1, true);
      vek::step_long(c.emit, 4, false);
      vek::swap_stack_top_long(c.emit, c.function);
      vek::long_result(c.emit);
      vek::jump_unless_int_value(c.emit, 3);
    },
    [](Compilation& c) {
      // The mark has to be taken before the push, since unpush gets mark.start to find the staged
      // text it works on. commit_stage closes the stage with the same mark, so later routines do
      // not write into an open stage.
      const vek::StageMark mark = vek::set_stage(c.emit);
      vek::push_primary(c.emit, c.function);
      vek::unpush(c.emit, c.function, mark.start);
      vek::commit_stage(c.emit, mark);
    },
    [](Compilation& c) {
      vek::module_head(c);
      vek::function_entry(c.emit, "main");
      // Both functions go into the global table before module_tail runs: one marked as defined,
      // one known only as an implicit external. The tail then meets a symbol of each kind.
      vek::add_symbol(c, "main", vek::kFunction, vek::kIntType, vek::kDefinedMark,
                      vek::kGlobalTable, vek::kNoClass);
      vek::add_symbol(c, "g", vek::kFunction, vek::kIntType, 0, vek::kGlobalTable,
                      vek::kImplicitExternal);
      vek::external(c.emit, "b", vek::kArray, vek::kCharType, 4);
      vek::external(c.emit, "w", vek::kVariable, vek::kIntType, 0);
      vek::external(c.emit, "f", vek::kFunction, vek::kIntType, 1);
      vek::public_name(c.emit, "d");
      vek::data_directive(c.emit, 2);
      vek::out_dec(c.emit, 1);
      vek::new_line(c.emit);
      vek::pointer_to_next(c.emit);
      // No source text is compiled here, so the literal count is set by hand to give dump_values
      // something to write, once with unit size 1 and once with 2.
      c.function.literal_index = 4;
      vek::dump_values(c.emit, c.function, 1);
      vek::dump_values(c.emit, c.function, 2);
      vek::dump_zeros(c.emit, 1, 3);
      vek::dump_zeros(c.emit, 2, 3);
      // Set directly, and before module_tail, so that the tail is written for a module with a
      // switch whatever the earlier switch routine did to this flag.
      c.module.switch_used = true;
      vek::module_tail(c);
    },
};

// Runs the whole table against one Compilation, so symbols, stack level and output carry over from
// one routine to the next in table order. The text is no well-formed module, which does not matter
// as it is only read line by line. The output has to be handed over before stdout_text is read.
std::string generated_text() {
  dos::MemoryPlatform platform;
  Compilation c(platform);
  for (const auto& routine : kRoutines) routine(c);
  vek::hand_over_output(c.emit);
  // And the lines -O's peephole stage writes in their place.
  std::string text = platform.stdout_text();
  // These lines come without an ending, so each gets a plain LF, while the generated ones end in
  // CR LF. The test accepts both.
  for (const std::string& line : vek::peephole_lines()) text += line + "\n";
  return text;
}

// Checks both directions in one pass: every line must translate, and the forms met on the way are
// collected to be compared with the full list of instruction forms afterwards.
TEST(Templates, EveryGeneratedLineTranslatesAndEveryFormIsGenerated) {
  const std::string text = generated_text();
  // Without this stop, empty text would show up as one failure for every known form instead of one
  // clear failure.
  ASSERT_FALSE(text.empty());
  std::set<std::string> forms_written;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // getline removes only the LF. translate_line refuses a carriage return as a control
    // character, so one left on would fail every generated line.
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the module's lines end in CR LF
    const runner::LineTranslation t = runner::translate_line(line);
    EXPECT_NE(t.kind, runner::LineKind::kError) << "[" << line << "]: " << t.error;
    // A line without an instruction form leaves this null, and a std::string must not be built
    // from a null pointer.
    if (t.form != nullptr) forms_written.insert(t.form);
  }
  // The set holds a form at most once, however many templates write it, so the count is 1 or 0.
  // Removing a template without its form, or adding a form without a template, fails here by name.
  for (const std::string& form : runner::instruction_forms()) {
    EXPECT_EQ(forms_written.count(form), 1u) << "no template writes " << form;
  }
}

}  // namespace
