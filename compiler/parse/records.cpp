// Structs and unions: the specifier that names or defines one, the scope of
// tags, and member access.
#include "compiler/parse/records.h"

#include <string>
#include <vector>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/parse/constants.h"
#include "compiler/parse/declarators.h"
#include "compiler/parse/expressions.h"
#include "compiler/parse/statements.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"

namespace vek {
namespace {

bool at_end_of_input(Compilation& c) {
  skip_blanks(c);
  return c.source.ch == 0 && c.source.end_of_input;
}

// A tag or member name as its characters that count: the dialect tells
// names apart by their first 8, as it does every other name.
std::string significant(const Compilation& c, const char* name) {
  return std::string(name).substr(0, static_cast<size_t>(significant_characters(c)));
}

const char* kind_word(TypeKind kind) { return kind == TypeKind::kUnion ? "union" : "struct"; }

// Binds the tag to the type at the current block depth; a binding of an
// outer block is kept to come back at the block's end.
TypeId declare_tag(Compilation& c, const std::string& tag, TypeKind kind) {
  const TypeId type = c.types.new_record(kind, tag);
  const int depth = c.function.compound_depth;
  SymbolTypes::Tag& bound = c.symbol_types.tags[tag];
  if (depth > 0) c.symbol_types.hidden_tags.push_back({tag, bound});
  bound = {type, depth, c.source.argument_index};
  return type;
}

// Whether two complete records have the same members, each of the same
// name and type at the same place.
bool same_members(const Compilation& c, TypeId a, TypeId b) {
  const std::vector<Member>& x = c.types[a].members;
  const std::vector<Member>& y = c.types[b].members;
  if (x.size() != y.size() || c.types.size(a) != c.types.size(b)) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i].name != y[i].name || x[i].type != y[i].type || x[i].offset != y[i].offset ||
        x[i].bit != y[i].bit || x[i].width != y[i].width) {
      return false;
    }
  }
  return true;
}

// The tag's type as the specifier uses it. With a body (`defines`) it is
// the tag of this block's scope, new unless declared here and still
// incomplete; without one, the tag in scope, or a new incomplete one.
TypeId tagged_record(Compilation& c, const std::string& tag, TypeKind kind, bool defines,
                     TypeId& defined_before) {
  const auto found = c.symbol_types.tags.find(tag);
  if (found == c.symbol_types.tags.end() ||
      (defines && found->second.depth != c.function.compound_depth)) {
    return declare_tag(c, tag, kind);
  }
  const TypeId type = found->second.type;
  if (c.types.kind(type) != kind) {
    error(c,
          (std::string(kind_word(c.types.kind(type))) + " " + tag + " is not a " + kind_word(kind))
              .c_str());
    return declare_tag(c, tag, kind);
  }
  if (defines && c.types[type].complete) {
    // Its members are read into a record of their own, then held against
    // the first definition's.
    defined_before = type;
    return c.types.new_record(kind, tag);
  }
  return type;
}

// width: constant-expression   (after ":")
// A bit-field of int, signed or unsigned, of 1 to 16 bits (0 only for an
// unnamed one, which ends the unit).
int bit_width(Compilation& c, TypeId type, bool named) {
  int width = 0;
  if (!constant_expression(c, width)) width = 1;
  if (c.types.kind(type) != TypeKind::kInt) {
    error(c, "a bit-field must be int, signed or unsigned");
  } else if (width < 0 || width > 16 || (width == 0 && named)) {
    error(c, "bit-field width out of range");
    width = 1;
  }
  return width;
}

// The members of one declaration in the list: specifiers, then declarators
// parted by commas, up to the ";".
void member_declaration(Compilation& c, TypeId record, std::vector<Member>& members) {
  Specifiers specifiers;
  if (!read_specifiers(c, specifiers)) {
    illegal_symbol(c);
    return;
  }
  for (;;) {
    Member m;
    skip_blanks(c);
    if (c.source.ch == ':') {
      take_char(c);
      m.type = specifiers.type;
      m.width = bit_width(c, m.type, false);
      members.push_back(m);
    } else {
      Declarator d;
      read_declarator(c, specifiers.type, d, false);
      m.name = significant(c, d.name);
      m.type = d.type;
      if (match(c, ":")) {
        m.width = bit_width(c, m.type, true);
        if (m.width == 0) m.width = 1;
      }
      if (!d.named) {
      } else if (c.types.size(m.type) == 0 || c.types.is_function(m.type)) {
        error(c, ("member " + m.name + " has an incomplete type").c_str());
        m.type = basic::kInt;
      } else if (m.type == record) {
        error(c, (record_name(c, record) + " contains itself").c_str());
        m.type = basic::kInt;
      }
      bool again = false;
      for (const Member& other : members) again = again || (d.named && other.name == m.name);
      if (again) error(c, ("duplicate member " + m.name).c_str());
      if (d.named) members.push_back(m);
    }
    if (!match(c, ",")) break;
  }
  require_semicolon(c);
}

}  // namespace

std::string record_name(const Compilation& c, TypeId record) {
  const Type& t = c.types[record];
  return t.tag.empty() ? std::string("untagged ") + kind_word(t.kind)
                       : std::string(kind_word(t.kind)) + " " + t.tag;
}

const Member* named_member(Compilation& c, TypeId record, const char* name) {
  const Member* m =
      c.types[record].complete ? c.types.find_member(record, significant(c, name)) : nullptr;
  if (!c.types[record].complete) {
    error(c, (record_name(c, record) + " is incomplete").c_str());
  } else if (m == nullptr) {
    error(c, (std::string("no member ") + name + " in " + record_name(c, record)).c_str());
  }
  return m;
}

TypeId read_record_specifier(Compilation& c, TypeKind kind) {
  char tag[kSymbolNameSize] = {};
  const bool tagged = scan_symbol_name(c, tag);
  const bool defines = match(c, "{");
  if (!tagged && !defines) {
    illegal_symbol(c);
    return basic::kInt;
  }
  TypeId defined_before = kNoType;
  const TypeId type = tagged ? tagged_record(c, significant(c, tag), kind, defines, defined_before)
                             : c.types.new_record(kind, "");
  if (!defines) return type;
  std::vector<Member> members;
  while (!match(c, "}")) {
    if (at_end_of_input(c)) {
      error(c, "no final }");
      break;
    }
    member_declaration(c, type, members);
  }
  if (members.empty()) error(c, (record_name(c, type) + " has no members").c_str());
  c.types.complete_record(type, std::move(members));
  if (defined_before == kNoType) return type;
  // The files of one run share their declarations: a header's struct,
  // included by two of them, is defined again the same way, and is the
  // same type. Defined twice in one file, or otherwise, it is an error.
  const SymbolTypes::Tag& bound = c.symbol_types.tags[significant(c, tag)];
  if (bound.source == c.source.argument_index || !same_members(c, defined_before, type)) {
    error(c, ("redefinition of " + record_name(c, type)).c_str());
  }
  return defined_before;
}

void end_tag_scope(Compilation& c) {
  std::vector<SymbolTypes::HiddenTag>& hidden = c.symbol_types.hidden_tags;
  while (!hidden.empty()) {
    const auto bound = c.symbol_types.tags.find(hidden.back().name);
    if (bound->second.depth <= c.function.compound_depth) break;
    if (hidden.back().outer.type == kNoType) {
      c.symbol_types.tags.erase(bound);
    } else {
      bound->second = hidden.back().outer;
    }
    hidden.pop_back();
  }
}

void member_access(Compilation& c, ExprRecord& r, bool arrow) {
  TypeId record = r.type;
  if (arrow) {
    if (!c.types.is_address(r.type) || !c.types.is_record(c.types.target(r.type))) {
      error(c, "-> needs a pointer to a struct or union");
    } else {
      to_value(c, r);
      record = c.types.target(r.type);
    }
  } else if (!c.types.is_record(r.type)) {
    error(c, ". needs a struct or union");
  }
  char name[kSymbolNameSize] = {};
  if (!scan_symbol_name(c, name)) illegal_symbol(c);
  r.symbol = nullptr;
  r.width = 0;
  r.through_star = false;
  r.zero_test = nullptr;
  r.zero_mark = 0;
  if (!c.types.is_record(record)) {
    r.kind = ExprKind::kIndirectLvalue;
    r.type = basic::kInt;
    return;
  }
  const Member* m = named_member(c, record, name);
  if (m == nullptr) {
    r.kind = ExprKind::kIndirectLvalue;
    r.type = basic::kInt;
    return;
  }
  // The record's address is in BX.
  if (m->offset != 0) increment_by(c.emit, m->offset);
  r.type = m->type;
  r.kind = object_kind(c, m->type);
  r.bit = static_cast<uint8_t>(m->bit);
  r.width = static_cast<uint8_t>(m->width);
}

// offsetof: "(" type-name "," name { "[" constant "]" } { "." name { "[" constant "]" } } ")"
// (after the name offsetof stands for). The members' offsets and the
// elements' sizes added up: a constant, as sizeof gives one. After a
// fault the designator is skipped to its ")".
void offsetof_operand(Compilation& c, ExprRecord& r) {
  need_token(c, "(");
  TypeId type = read_type_name(c);
  need_token(c, ",");
  unsigned offset = 0;  // kept unsigned, so that a wild index wraps (cut to 16 bits below)
  bool good = c.types.is_record(type);
  if (!good) error(c, "offsetof needs a struct or union");
  while (good) {
    char name[kSymbolNameSize] = {};
    if (!scan_symbol_name(c, name)) illegal_symbol(c);
    const Member* m = named_member(c, type, name);
    if (m == nullptr) {
      good = false;
      break;
    }
    if (m->width != 0) error(c, "offsetof of a bit-field");
    offset += static_cast<unsigned>(m->offset);
    type = m->type;
    while (c.types.kind(type) == TypeKind::kArray && match(c, "[")) {
      int index = 0;
      constant_expression(c, index);
      need_token(c, "]");
      type = c.types.target(type);
      offset += static_cast<unsigned>(index) * static_cast<unsigned>(c.types.size(type));
    }
    skip_blanks(c);
    if (c.source.ch != '.') break;
    take_char(c);
    good = c.types.is_record(type);
    if (!good) error(c, ". needs a struct or union");
  }
  if (!good) {
    while (c.source.ch != ')' && !at_statement_end(c)) take_char(c);
  }
  need_token(c, ")");
  r = ExprRecord{};
  r.kind = ExprKind::kConstant;
  r.type = basic::kUnsigned;
  r.value = wrap16(offset);
  load_primary_const(c.emit, r.value);
}

}  // namespace vek
