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
#include "compiler/symbols/symbols.h"
#include "platform/memory_platform.h"
#include "runner/translate.h"

namespace {

using vek::Compilation;

// Each routine of the code generator and the module framing, with operands
// that take each of its branches (char and int, near and far, zero and not).
const std::function<void(Compilation&)> kRoutines[] = {
    [](Compilation& c) { vek::define_label(c, 12); },
    [](Compilation& c) {
      for (int type : {vek::kCharType, vek::kIntType}) {
        for (int identity : {vek::kVariable, vek::kPointer}) {
          uint8_t* s = vek::add_symbol(c, type == vek::kCharType ? "gc" : "gi", identity, type, 0,
                                       vek::kGlobalTable, vek::kStatic);
          vek::set_identity(s, identity);
          vek::fetch_static(c, s);
          vek::store_static(c, s);
          vek::load_static_address(c, s);
        }
      }
    },
    [](Compilation& c) {
      uint8_t* local = vek::add_symbol(c, "l", vek::kVariable, vek::kIntType, 4, vek::kLocalTable,
                                       vek::kAutomatic);
      vek::load_local_address(c, local);
    },
    [](Compilation& c) {
      for (int type : {vek::kCharType, vek::kIntType}) {
        vek::store_indirect(c, type);
        vek::fetch_indirect(c, type);
      }
    },
    vek::copy_to_secondary,
    vek::swap_registers,
    [](Compilation& c) {
      vek::load_primary_const(c, -5);
      vek::load_secondary_const(c, 300);
      vek::load_literal_address(c, 3);
    },
    vek::push_primary,
    vek::pop_secondary,
    vek::swap_stack_top,
    vek::double_primary,
    [](Compilation& c) {
      vek::adjust_stack(c, c.function.stack_level + 4);
      vek::adjust_stack(c, c.function.stack_level - 4);
    },
    [](Compilation& c) {
      vek::pass_argument_count(c, 0);
      vek::pass_argument_count(c, 3);
      vek::call_named(c, "f");
    },
    vek::call_primary,
    [](Compilation& c) {
      vek::call_switch(c);
      vek::case_entry(c, 7, -2);
      vek::case_table_end(c);
    },
    vek::return_from_function,
    [](Compilation& c) {
      vek::jump_to(c, 3);
      vek::test_jump(c, 3);
      for (vek::ZeroTestRoutine jump :
           {vek::jump_if_nonzero, vek::jump_if_zero, vek::jump_if_not_negative,
            vek::jump_if_positive, vek::jump_if_not_positive, vek::jump_if_negative}) {
        jump(c, 3);
      }
    },
    vek::op_or,
    vek::op_xor,
    vek::op_and,
    vek::op_equal,
    vek::op_not_equal,
    vek::op_less_equal,
    vek::op_greater_equal,
    vek::op_less,
    vek::op_greater,
    vek::op_below_equal,
    vek::op_above_equal,
    vek::op_below,
    vek::op_above,
    vek::op_shift_right,
    vek::op_shift_left,
    vek::op_add,
    vek::op_subtract,
    vek::op_multiply,
    vek::op_divide,
    vek::op_remainder,
    vek::negate_primary,
    vek::complement_primary,
    vek::logical_not_primary,
    [](Compilation& c) {
      for (int k : {1, 2, 5}) {
        vek::increment_by(c, k);
        vek::decrement_by(c, k);
      }
    },
    [](Compilation& c) {
      const vek::StageMark mark = vek::set_stage(c);
      vek::push_primary(c);
      vek::unpush(c, mark.start);
      vek::commit_stage(c, mark);
    },
    [](Compilation& c) {
      vek::module_head(c);
      vek::function_entry(c, "main");
      vek::add_symbol(c, "main", vek::kFunction, vek::kIntType, vek::kDefinedMark,
                      vek::kGlobalTable, vek::kNoClass);
      vek::add_symbol(c, "g", vek::kFunction, vek::kIntType, 0, vek::kGlobalTable,
                      vek::kImplicitExternal);
      vek::external(c, "b", vek::kArray, vek::kCharType, 4);
      vek::external(c, "w", vek::kVariable, vek::kIntType, 0);
      vek::external(c, "f", vek::kFunction, vek::kIntType, 1);
      vek::public_name(c, "d");
      vek::data_directive(c, 2);
      vek::out_dec(c, 1);
      vek::new_line(c);
      vek::pointer_to_next(c);
      c.function.literal_index = 4;
      vek::dump_values(c, 1);
      vek::dump_values(c, 2);
      vek::dump_zeros(c, 1, 3);
      vek::dump_zeros(c, 2, 3);
      c.module.switch_used = true;
      vek::module_tail(c);
    },
};

std::string generated_text() {
  dos::MemoryPlatform platform;
  Compilation c(platform);
  for (const auto& routine : kRoutines) routine(c);
  vek::hand_over_output(c);
  return platform.stdout_text();
}

TEST(Templates, EveryGeneratedLineTranslatesAndEveryFormIsGenerated) {
  const std::string text = generated_text();
  ASSERT_FALSE(text.empty());
  std::set<std::string> forms_written;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the module's lines end in CR LF
    const runner::LineTranslation t = runner::translate_line(line);
    EXPECT_NE(t.kind, runner::LineKind::kError) << "[" << line << "]: " << t.error;
    if (t.form != nullptr) forms_written.insert(t.form);
  }
  for (const std::string& form : runner::instruction_forms()) {
    EXPECT_EQ(forms_written.count(form), 1u) << "no template writes " << form;
  }
}

}  // namespace
