// The initialiser walker: reads an initialiser against the object's type
// into an image of the object, and writes the image as data.
#include "compiler/parse/initialisers.h"

#include <algorithm>
#include <string>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/framing.h"
#include "compiler/emit/output.h"
#include "compiler/parse/constants.h"
#include "compiler/parse/declarators.h"
#include "compiler/parse/expressions.h"
#include "compiler/parse/records.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"

namespace vek {
namespace {

constexpr int kItemsPerLine = 10;  // as the literal queue's data lines

bool is_char_array(const Compilation& c, TypeId type) {
  return c.types.kind(type) == TypeKind::kArray &&
         c.types.kind(c.types.target(type)) == TypeKind::kChar;
}

// Whether the name at the cursor is an enumeration constant.
bool at_enum_name(const Compilation& c) {
  const char* text = cursor_text(c);
  if ((c.symbol_types.enum_initials & SymbolTypes::initial_bit(text[0])) == 0) return false;
  const char* p = text;
  while (is_alnum(char_at(p))) ++p;
  return c.symbol_types.enum_constants.count(std::string(text, static_cast<size_t>(p - text))) != 0;
}

// The walker over one initialiser. Between two elements of a list read
// without its own braces (an elided sub-aggregate), the comma that parts
// them may have been taken already when the list turned out to end there:
// `comma_taken_` tells the enclosing list.
class Walker {
 public:
  Walker(Compilation& c, ObjectImage& image, const int* level)
      : c_(c), image_(image), level_(level) {}

  void top(TypeId type) {
    image_.type = type;
    const bool unsized = c_.types.kind(type) == TypeKind::kArray && c_.types[type].length < 0;
    skip_blanks(c_);
    if (match(c_, "{")) {
      braced(type, 0, true);
    } else if (is_char_array(c_, type) && c_.source.ch == '"') {
      string_into(type, 0, true);
    } else {
      // Without braces an aggregate takes the one value for its first scalar.
      TypeId t = type;
      while (is_aggregate(c_, t) && !(is_char_array(c_, t) && c_.source.ch == '"')) {
        t = first_part(t);
        if (t == kNoType) return;
      }
      if (is_char_array(c_, t)) {
        string_into(t, 0, false);
      } else {
        scalar(t, 0);
      }
      if (unsized) top_length_ = 1;
    }
    if (unsized) image_.type = c_.types.array_of(c_.types.target(type), top_length_);
  }

 private:
  // The type of an aggregate's first element or member (kNoType: none).
  TypeId first_part(TypeId type) {
    if (c_.types.kind(type) == TypeKind::kArray) return c_.types.target(type);
    const std::vector<Member>& members = c_.types[type].members;
    return members.empty() ? kNoType : members.front().type;
  }

  bool at_designator() {
    skip_blanks(c_);
    return c_.source.ch == '[' || (c_.source.ch == '.' && is_alpha(c_.source.nch));
  }

  // The part `index` of an aggregate: its type and offset; false when the
  // aggregate has no such part. A struct's unnamed bit-fields take no
  // value: the index passes them. The member found is kept for the element
  // read next (a bit-field's value goes into its bits).
  bool part(TypeId type, int& index, TypeId& part_type, int& offset) {
    part_member_ = nullptr;
    if (c_.types.kind(type) == TypeKind::kArray) {
      const int length = c_.types[type].length;
      if (length >= 0 && index >= length) return false;
      part_type = c_.types.target(type);
      offset = index * c_.types.size(part_type);
      return true;
    }
    const std::vector<Member>& members = c_.types[type].members;
    const int count = static_cast<int>(members.size());
    while (index < count && members[size_t(index)].name.empty()) ++index;
    if (index >= count) return false;
    if (c_.types.kind(type) == TypeKind::kUnion && index > 0 && !union_designated_) return false;
    part_member_ = &members[size_t(index)];
    part_type = part_member_->type;
    offset = part_member_->offset;
    return true;
  }

  // designator: "[" constant-expression "]" | "." name
  // The part it names, by index; -1 (reported) when there is none.
  int designator(TypeId type) {
    if (match(c_, "[")) {
      int index = 0;
      if (!constant_expression(c_, index)) index = 0;
      need_token(c_, "]");
      const int length = c_.types[type].length;
      if (c_.types.kind(type) != TypeKind::kArray || index < 0 ||
          (length >= 0 && index >= length)) {
        error(c_, "designator outside the array");
        return -1;
      }
      return index;
    }
    take_char(c_);
    char name[kSymbolNameSize] = {};
    scan_symbol_name(c_, name);
    const Type& t = c_.types[type];
    if (t.kind == TypeKind::kStruct || t.kind == TypeKind::kUnion) {
      for (size_t i = 0; i < t.members.size(); ++i) {
        if (t.members[i].name == name) return static_cast<int>(i);
      }
      error(c_, (std::string("no member ") + name + " in " + record_name(c_, type)).c_str());
    } else {
      error(c_, "designator outside the array");
    }
    return -1;
  }

  // designation: designator { designator } "=" initialiser
  // The index of the outermost part it names (-1: none). After a part
  // named by nested designators the values that follow go on through the
  // innermost aggregate named, as if its braces were elided, then on
  // outwards.
  int designation(TypeId type, int offset) {
    struct Level {
      TypeId type;
      int offset;
      int index;
    };
    std::vector<Level> inner_levels;
    int index = designator(type);
    TypeId t = type;
    int at = offset;
    bool found = index >= 0;
    if (found) {
      union_designated_ = true;
      found = part(type, index, t, at);
      union_designated_ = false;
      at += offset;
      if (found && c_.types.kind(type) == TypeKind::kUnion) image_.union_members[offset] = index;
    }
    while (at_designator() && c_.source.ch != '=') {
      if (!found || !is_aggregate(c_, t)) {
        error(c_, "designator outside the array");
        found = false;
        take_char(c_);
        continue;
      }
      int inner = designator(t);
      TypeId inner_type = kNoType;
      int inner_at = 0;
      union_designated_ = true;
      found = inner >= 0 && part(t, inner, inner_type, inner_at);
      union_designated_ = false;
      if (found && c_.types.kind(t) == TypeKind::kUnion) image_.union_members[at] = inner;
      if (found) inner_levels.push_back({t, at, inner});
      t = inner_type;
      at += inner_at;
    }
    need_token(c_, "=");
    if (found) {
      element(t, at);
      for (size_t k = inner_levels.size(); k-- > 0;) {
        const Level& l = inner_levels[k];
        if (c_.types.kind(l.type) == TypeKind::kUnion) break;
        if (!elided_from(l.type, l.offset, l.index + 1)) break;
      }
    } else {
      skip_element();
    }
    return index;
  }

  // The list of an aggregate after its "{": each element at the next
  // position unless a designator names one.
  void braced(TypeId type, int offset, bool top) {
    if (!is_aggregate(c_, type)) {
      // "{ 5 }": braces around a scalar.
      if (!match(c_, "}")) {
        scalar(type, offset);
        match(c_, ",");
        need_token(c_, "}");
      }
      return;
    }
    skip_blanks(c_);
    if (is_char_array(c_, type) && c_.source.ch == '"') {
      string_into(type, offset, top);
      match(c_, ",");
      need_token(c_, "}");
      return;
    }
    for (int index = 0;; ++index) {
      if (match(c_, "}")) return;
      if (at_designator()) {
        index = designation(type, offset);
      } else {
        TypeId t = kNoType;
        int at = 0;
        if (!part(type, index, t, at)) {
          error(c_, c_.options.c_mode ? "too many initialisers" : "missing token");
          skip_list();
          return;
        }
        element(t, offset + at);
      }
      if (top && index + 1 > top_length_) top_length_ = index + 1;
      if (comma_taken_) {
        comma_taken_ = false;
        continue;
      }
      if (!match(c_, ",")) {
        need_token(c_, "}");
        return;
      }
    }
  }

  // One element of a list: braced, a string for a char array, the
  // elements of a sub-aggregate written without braces, or a scalar.
  void element(TypeId type, int offset) {
    const Member* field = part_member_;
    part_member_ = nullptr;
    skip_blanks(c_);
    if (match(c_, "{")) {
      braced(type, offset, false);
    } else if (is_char_array(c_, type) && c_.source.ch == '"') {
      string_into(type, offset, false);
    } else if (level_ != nullptr && c_.types.is_record(type)) {
      record_or_first_part(type, offset);
    } else if (is_aggregate(c_, type)) {
      elided(type, offset);
    } else {
      scalar(type, offset, field != nullptr && field->width != 0 ? field : nullptr);
    }
  }

  // A struct's or union's part of an automatic object without its braces:
  // the expression is the whole part when it is a value of the part's type
  // (copied as an assignment copies it), else the first scalar of the
  // part, whose other parts follow in the list.
  void record_or_first_part(TypeId type, int offset) {
    TypeId first = type;
    const Member* field = nullptr;
    std::vector<TypeId> records;  // the records at the offset, outermost first
    for (int index = 0; is_aggregate(c_, first); index = 0) {
      if (c_.types.is_record(first)) records.push_back(first);
      TypeId t = kNoType;
      int at = 0;
      if (!part(first, index, t, at) || at != 0) return elided(type, offset);
      field = part_member_ != nullptr && part_member_->width != 0 ? part_member_ : nullptr;
      first = t;
    }
    part_member_ = nullptr;
    if (c_.types.is_long(first)) return record_or_first_long(type, offset, first, records);
    const StageMark mark = set_stage(c_.emit);
    const ExprRecord target = part_lvalue(first, offset, field);
    ExprRecord r = target;
    ExprRecord right;
    apply_binary(c_, nullptr, assignment_level, r, right);
    if (copied_whole(type, offset, records, right.type, mark)) return;
    if (right.constant()) {
      discard_stage(c_.emit, mark);
      convert_value(c_, right, first);
      put_number(first, offset, right.value, field);
    } else {
      if (c_.types.is_record(right.type)) error(c_, "incompatible types in assignment");
      store_value(c_, target);
      keep_stores(mark);
    }
    elided(type, offset, true);
  }

  // As record_or_first_part, where the part's first scalar is a long: its
  // address waits on the stack while the expression is read, as a long
  // store takes it.
  void record_or_first_long(TypeId type, int offset, TypeId first,
                            const std::vector<TypeId>& records) {
    const StageMark mark = set_stage(c_.emit);
    const ExprRecord target = part_lvalue(first, offset, nullptr);
    push_primary(c_.emit, c_.function);
    ExprRecord right;
    staged_level(c_, assignment_level, right);
    to_value(c_, right);
    if (std::find(records.begin(), records.end(), right.type) != records.end()) {
      pop_secondary(c_.emit, c_.function);  // the part's address back into DX
    }
    if (copied_whole(type, offset, records, right.type, mark)) return;
    if (right.constant()) {
      c_.function.stack_level += 2;  // the push goes with the stage
      discard_stage(c_.emit, mark);
      convert_value(c_, right, first);
      put_number(first, offset, right.value, nullptr);
    } else {
      if (c_.types.is_record(right.type)) error(c_, "incompatible types in assignment");
      convert_value(c_, right, first);
      store_value(c_, target);
      keep_stores(mark);
    }
    elided(type, offset, true);
  }

  // Whether the value read is one of the records at the part's offset (its
  // address in BX, the part's in DX): then it is copied whole, and the
  // enclosing parts' other members follow in the list.
  bool copied_whole(TypeId type, int offset, const std::vector<TypeId>& records, TypeId value,
                    StageMark mark) {
    if (std::find(records.begin(), records.end(), value) == records.end()) return false;
    ExprRecord whole;
    whole.kind = object_kind(c_, value);
    whole.type = value;
    store_value(c_, whole);
    keep_stores(mark);
    if (value != type) elided(type, offset, true, value);
    return true;
  }

  // The scalar part of the automatic object at the offset (a bit-field's
  // bits when `field`), its address loaded: an lvalue to store through.
  ExprRecord part_lvalue(TypeId type, int offset, const Member* field) {
    load_stack_address(c_.emit, c_.function, *level_ + offset);
    ExprRecord target;
    target.kind = ExprKind::kIndirectLvalue;
    target.type = type;
    if (field != nullptr) {
      target.bit = static_cast<uint8_t>(field->bit);
      target.width = static_cast<uint8_t>(field->width);
    }
    return target;
  }

  // The code staged since the mark, kept aside for after the copy.
  void keep_stores(StageMark mark) {
    image_.stores.append(stage_at(c_.emit, mark.start),
                         static_cast<size_t>(stage_position(c_.emit) - mark.start));
    discard_stage(c_.emit, mark);
  }

  // Whether another element of a list without braces follows: a comma,
  // then neither the list's end nor a designator (which belong to the
  // enclosing list).
  bool next_in_list() {
    if (!comma_taken_) {
      if (!match(c_, ",")) return false;
      comma_taken_ = true;
    }
    skip_blanks(c_);
    if (c_.source.ch == '}' || at_designator()) return false;
    comma_taken_ = false;
    return true;
  }

  // A sub-aggregate written without its braces takes as many elements of
  // the enclosing list as it has parts; `first_given` when its first scalar
  // (at any depth) has been read already.
  // `given` names the record copied whole as that first scalar's part.
  void elided(TypeId type, int offset, bool first_given = false, TypeId given = kNoType) {
    TypeId t = kNoType;
    int at = 0;
    for (int index = 0; part(type, index, t, at); ++index) {
      if (index == 0 && first_given) {
        part_member_ = nullptr;
        if (is_aggregate(c_, t) && t != given) elided(t, offset + at, true, given);
      } else {
        if (index > 0 && !next_in_list()) return;
        element(t, offset + at);
      }
      if (c_.types.kind(type) == TypeKind::kUnion) return;
    }
  }

  // The parts of an aggregate from `start` on, each taking the next element
  // of the enclosing list; false when the list stops first.
  bool elided_from(TypeId type, int offset, int start) {
    TypeId t = kNoType;
    int at = 0;
    for (int index = start; part(type, index, t, at); ++index) {
      if (!next_in_list()) return false;
      element(t, offset + at);
    }
    return true;
  }

  // A string into a char array: its characters and the terminator where
  // the array has room for it.
  void string_into(TypeId type, int offset, bool top) {
    int first = 0;
    parse_string_literal(c_, first);
    const int count = c_.function.literal_index - first;
    int length = c_.types[type].length;
    if (length < 0) {
      length = count;
      if (top) top_length_ = count;
    } else if (count - 1 > length) {
      error(c_, "initialiser string too long");
    }
    for (int i = 0; i < count && i < length; ++i) {
      InitialCell& cell = image_.cells[offset + i];
      cell.width = 1;
      cell.value = c_.function.literals[size_t(first + i)];
    }
    c_.function.literal_index = first;
  }

  void put_number(TypeId type, int offset, int value, const Member* field) {
    if (field != nullptr) {
      // A bit-field's value in its bits of the word at the offset (worked
      // out unsigned: a negative value keeps its low bits).
      const unsigned mask = ((1u << field->width) - 1u) << field->bit;
      InitialCell& unit = image_.cells[offset];
      unit.width = 2;
      const unsigned bits = (static_cast<unsigned>(unit.value) & ~mask) |
                            ((static_cast<unsigned>(value) << field->bit) & mask);
      unit.value = static_cast<int>(bits & 0xFFFFu);
      return;
    }
    const int size = c_.types.size(type);
    InitialCell& cell = image_.cells[offset];
    cell.width = size == 1 ? 1 : 2;
    cell.value = value;
    if (size == 4) {  // a long's 32-bit value, the low word first
      cell.value = int16_t(uint16_t(value & 0xFFFF));
      InitialCell& high = image_.cells[offset + 2];
      high.value = int16_t(uint16_t(uint32_t(value) >> 16));
    }
  }

  // Whether the cursor is at a name of the block's locals (or "&" and one).
  bool at_local_name() {
    const char* p = cursor_text(c_);
    if (*p == '&') ++p;
    while (*p == ' ') ++p;
    if (!is_alpha(*p)) return false;
    const char* end = p;
    while (is_alnum(char_at(end))) ++end;
    return find_local(c_, std::string(p, static_cast<size_t>(end - p)).c_str()) != nullptr;
  }

  // Whether the cursor is at "&" and a name, or at the name of a
  // file-level array or function (or of none, a function of elsewhere):
  // an address that static data can hold.
  bool at_address_name() {
    const char* p = cursor_text(c_);
    if (*p == '&') return true;
    const char* end = p;
    while (is_alnum(char_at(end))) ++end;
    const uint8_t* entry = find_global(c_, std::string(p, static_cast<size_t>(end - p)).c_str());
    return entry == nullptr || identity(entry) == kArray || identity(entry) == kFunction;
  }

  // A scalar's value: a constant (or an address) in static data, else in
  // an automatic object the code that stores it.
  void scalar(TypeId type, int offset, const Member* field = nullptr) {
    skip_blanks(c_);
    if (c_.types.is_pointer(type)) {
      // A string is data of its own; in static data so is the address of a
      // named object or function, and in an automatic object the address
      // of a file-level one. A local's name, and in C a file-level
      // variable's (its value), is an expression stored by code.
      const bool named = (c_.source.ch == '&' && is_alpha(c_.source.nch)) ||
                         (is_alpha(c_.source.ch) && !at_enum_name(c_));
      if (level_ == nullptr || c_.source.ch == '"' ||
          (named && !at_local_name() && (!c_.options.c_mode || at_address_name()))) {
        InitialCell cell;
        PointedString s;
        address_element(c_, cell, &s.bytes);
        if (cell.label != 0) {
          s.label = cell.label;
          image_.strings.push_back(std::move(s));
        }
        image_.cells[offset] = std::move(cell);
        return;
      }
    }
    if (c_.source.ch == '"' && !c_.types.is_pointer(type)) {
      error(c_, "must assign to char pointer or array");
      int first = 0;
      parse_string_literal(c_, first);
      c_.function.literal_index = first;
      return;
    }
    const bool is_long = c_.types.is_long(type);
    if (level_ == nullptr) {
      int value = 0;
      if (!(is_long ? long_constant_expression(c_, value) : constant_expression(c_, value))) {
        value = 0;
      }
      put_number(type, offset, value, field);
      return;
    }
    // The part's address, then the value stored through it, as an
    // assignment stores it; a constant leaves no code and goes into the
    // image.
    const StageMark mark = set_stage(c_.emit);
    const ExprRecord target = part_lvalue(type, offset, field);
    ExprRecord right;
    if (is_long) {
      // The address waits on the stack, where the long store takes it from.
      push_primary(c_.emit, c_.function);
      staged_level(c_, assignment_level, right);
      to_value(c_, right);
    } else {
      ExprRecord r = target;
      apply_binary(c_, nullptr, assignment_level, r, right);
    }
    if (right.constant()) {
      if (is_long) c_.function.stack_level += 2;  // the push goes with the stage
      discard_stage(c_.emit, mark);
      convert_value(c_, right, type);
      put_number(type, offset, right.value, field);
      return;
    }
    if (c_.types.is_record(right.type)) error(c_, "incompatible types in assignment");
    if (is_long) convert_value(c_, right, type);
    store_value(c_, target);
    keep_stores(mark);
  }

  // The rest of a list after an element too many, up to its "}".
  void skip_list() {
    for (;;) {
      if (match(c_, "}")) return;
      skip_element();
      if (!match(c_, ",")) {
        need_token(c_, "}");
        return;
      }
    }
  }

  void skip_element() {
    skip_blanks(c_);
    if (match(c_, "{")) {
      skip_list();
      return;
    }
    const StageMark mark = set_stage(c_.emit);
    const int literals = c_.function.literal_index;
    bool constant = false;
    int value = 0;
    evaluate_to_value(c_, constant, value);
    c_.function.literal_index = literals;
    discard_stage(c_.emit, mark);
  }

  Compilation& c_;
  ObjectImage& image_;
  const int* level_;
  bool comma_taken_ = false;
  bool union_designated_ = false;        // a designator may name any member of a union
  const Member* part_member_ = nullptr;  // the struct member part() found last
  int top_length_ = 0;                   // the elements of an unsized array given
};

// One scalar of an object's layout.
struct Slot {
  int offset;
  int width;
};

void add_padding(std::vector<Slot>& out, int from, int to) {
  for (int at = from; at < to; ++at) out.push_back({at, 1});
}

// The scalars of an object in order, with a byte for every gap.
void layout(const Compilation& c, const ObjectImage& image, TypeId type, int offset,
            std::vector<Slot>& out) {
  const Type& t = c.types[type];
  switch (t.kind) {
    case TypeKind::kArray: {
      const int step = c.types.size(t.target);
      for (int i = 0; i < t.length; ++i) layout(c, image, t.target, offset + i * step, out);
      return;
    }
    case TypeKind::kStruct: {
      int at = offset;
      for (const Member& m : t.members) {
        // Bit-fields after the first share its word.
        if (offset + m.offset < at) continue;
        add_padding(out, at, offset + m.offset);
        layout(c, image, m.type, offset + m.offset, out);
        at = std::max(at, offset + m.offset + c.types.size(m.type));
      }
      add_padding(out, at, offset + t.size);
      return;
    }
    case TypeKind::kUnion: {
      if (t.members.empty()) return add_padding(out, offset, offset + t.size);
      const auto chosen = image.union_members.find(offset);
      const Member& m = t.members[chosen == image.union_members.end() ? 0 : size_t(chosen->second)];
      layout(c, image, m.type, offset, out);
      add_padding(out, offset + c.types.size(m.type), offset + t.size);
      return;
    }
    case TypeKind::kVoid:
    case TypeKind::kFunction:
      return;
    default:
      break;
  }
  if (t.size == 1) {
    out.push_back({offset, 1});
  } else {
    for (int at = 0; at < t.size; at += 2) out.push_back({offset + at, 2});
  }
}

}  // namespace

void write_cell(Emitter& e, const InitialCell* cell, int width) {
  if (cell != nullptr && cell->label != 0) {
    put_label(e, cell->label);
  } else if (cell != nullptr && !cell->name.empty()) {
    out_name(e, cell->name.c_str());
    if (cell->addend > 0) out_byte(e, '+');
    if (cell->addend != 0) out_dec(e, cell->addend);
  } else if (cell == nullptr) {
    out_byte(e, '0');
  } else {
    out_dec(e, width == 1 ? static_cast<int8_t>(cell->value) : static_cast<int16_t>(cell->value));
  }
}

namespace {

// Data lines of the values of a run of slots, kItemsPerLine a line.
void write_values(Emitter& e, const std::vector<const InitialCell*>& cells, int width) {
  for (size_t i = 0; i < cells.size(); i += kItemsPerLine) {
    data_directive(e, width);
    for (size_t k = i; k < cells.size() && k < i + kItemsPerLine; ++k) {
      if (k != i) out_byte(e, ',');
      write_cell(e, cells[k], width);
    }
    new_line(e);
  }
}

}  // namespace

bool is_aggregate(const Compilation& c, TypeId type) {
  const TypeKind k = c.types.kind(type);
  return k == TypeKind::kArray || k == TypeKind::kStruct || k == TypeKind::kUnion;
}

void address_element(Compilation& c, InitialCell& cell, std::vector<uint8_t>* string_bytes) {
  cell.width = 2;
  skip_blanks(c);
  // "(char *)buf": a cast to a pointer keeps the address; any other cast
  // is left to the constant expression.
  if (c.options.c_mode && c.source.ch == '(' && at_parenthesised_type(c)) {
    const char* start = cursor_text(c);
    take_char(c);
    const TypeId cast = read_type_name(c);
    need_token(c, ")");
    skip_blanks(c);
    const bool address = c.types.is_pointer(cast) &&
                         (c.source.ch == '&' || c.source.ch == '"' || is_alpha(c.source.ch));
    if (!address) move_cursor_to(c, start);
  }
  const int literals = c.function.literal_index;
  int first = 0;
  if (parse_string_literal(c, first)) {
    cell.label = new_label(c.module);
    if (string_bytes != nullptr) {
      string_bytes->assign(c.function.literals.begin() + first,
                           c.function.literals.begin() + c.function.literal_index);
    }
    c.function.literal_index = literals;
  } else if ((c.source.ch == '&' && is_alpha(c.source.nch)) ||
             (is_alpha(c.source.ch) && !at_enum_name(c))) {
    // "&name" and "name" of an array or function both give its address.
    const bool ampersand = c.source.ch == '&';
    if (ampersand) take_char(c);
    char symbol[kSymbolNameSize] = {};
    scan_symbol_name(c, symbol);
    uint8_t* entry = find_global(c, symbol);
    if (entry == nullptr) {
      // An undeclared name is a function of elsewhere, as in a call.
      add_symbol(c, symbol, kFunction, kIntType, 0, kGlobalTable, kImplicitExternal);
    } else if (vek::storage_class(entry) == kDeclaredExternal) {
      set_storage_class(entry, identity(entry) == kFunction ? kImplicitExternal : kUsedExternal);
    }
    cell.name = symbol;
    // An element's or member's address: "&a[2][1]", "&s.m", "&v[1].y",
    // "a + 2" of an array, or "v[1].name" of a member array.
    TypeId type =
        entry != nullptr && identity(entry) != kFunction ? symbol_type(c, entry) : kNoType;
    bool stepped = false;
    while (type != kNoType && (ampersand || is_aggregate(c, type))) {
      skip_blanks(c);
      if (c.types.kind(type) == TypeKind::kArray && match(c, "[")) {
        int index = 0;
        if (!constant_expression(c, index)) index = 0;
        need_token(c, "]");
        type = c.types.target(type);
        cell.addend += index * c.types.size(type);
        stepped = true;
      } else if (c.types.is_record(type) && c.source.ch == '.' && is_alpha(c.source.nch)) {
        take_char(c);
        char member_name[kSymbolNameSize] = {};
        scan_symbol_name(c, member_name);
        const Member* m = c.types.find_member(type, member_name);
        if (m == nullptr) {
          error(c,
                (std::string("no member ") + member_name + " in " + record_name(c, type)).c_str());
          break;
        }
        cell.addend += m->offset;
        type = m->type;
        stepped = true;
      } else {
        break;
      }
    }
    // Without "&" only an array's name stands for its address.
    if (!ampersand && stepped && c.types.kind(type) != TypeKind::kArray) {
      error(c, "illegal address");
    }
    skip_blanks(c);
    if (!ampersand && type != kNoType && c.types.kind(type) == TypeKind::kArray &&
        (c.source.ch == '+' || c.source.ch == '-') && c.source.nch != c.source.ch) {
      const int sign = take_char(c) == '-' ? -1 : 1;
      int count = 0;
      if (!constant_expression(c, count)) count = 0;
      cell.addend += sign * count * c.types.size(c.types.target(type));
    }
  } else if (!constant_expression(c, cell.value)) {
    cell.value = 0;
  }
}

ObjectImage read_initialiser(Compilation& c, TypeId type, const int* automatic_level) {
  ObjectImage image;
  Walker(c, image, automatic_level).top(type);
  return image;
}

void write_object_data(Compilation& c, const ObjectImage& image, bool one_row) {
  std::vector<Slot> slots;
  layout(c, image, image.type, 0, slots);
  Emitter& e = c.emit;
  auto cell_at = [&](const Slot& s) -> const InitialCell* {
    const auto found = image.cells.find(s.offset);
    return found == image.cells.end() ? nullptr : &found->second;
  };
  if (one_row) {
    std::vector<const InitialCell*> row;
    for (const Slot& s : slots) row.push_back(cell_at(s));
    data_directive(e, 2);
    for (size_t i = 0; i < row.size(); ++i) {
      if (i != 0) out_byte(e, ',');
      write_cell(e, row[i], 2);
    }
    new_line(e);
  } else {
    // Runs of given values, and runs of zeros, each of one width.
    for (size_t i = 0; i < slots.size();) {
      const bool given = cell_at(slots[i]) != nullptr;
      const int width = slots[i].width;
      size_t j = i;
      std::vector<const InitialCell*> run;
      while (j < slots.size() && slots[j].width == width &&
             (cell_at(slots[j]) != nullptr) == given) {
        run.push_back(cell_at(slots[j]));
        ++j;
      }
      if (given) {
        write_values(e, run, width);
      } else {
        dump_zeros(e, width, static_cast<int>(run.size()));
      }
      i = j;
    }
  }
  for (const PointedString& s : image.strings) {
    put_label(e, s.label);
    InitialCell byte;
    byte.width = 1;
    std::vector<InitialCell> bytes(s.bytes.size(), byte);
    std::vector<const InitialCell*> run;
    for (size_t i = 0; i < s.bytes.size(); ++i) {
      bytes[i].value = s.bytes[i];
      run.push_back(&bytes[i]);
    }
    write_values(e, run, 1);
  }
}

void write_kept_text(Compilation& c, const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out_chars(c.emit, text.data() + start, static_cast<int>(end - start));
    new_line(c.emit);
    start = end + 1;
  }
}

}  // namespace vek
