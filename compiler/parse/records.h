// Structs and unions: their specifiers (tags, member lists, bit-fields),
// the scope of their tags, and the access to their members.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// record-specifier: [ tag ] [ "{" { specifiers member { "," member } ";" } "}" ]
// member: declarator [ ":" width ] | ":" width
// (after "struct" or "union", of that kind). The type the words name.
TypeId read_record_specifier(Compilation& c, TypeKind kind);

// The tags declared in the block that ends go out of scope (the block
// depth has been decreased already).
void end_tag_scope(Compilation& c);

// The record's name as a message names it: "struct point", "union u", or
// "untagged struct".
std::string record_name(const Compilation& c, TypeId record);

// The member of the record named so, or none after a message (the record
// is incomplete, or has no member of that name).
const Member* named_member(Compilation& c, TypeId record, const char* name);

// member-access: ( "." | "->" ) name   (after the operator)
// The record in hand (its address in BX), or the object its pointer points
// at, becomes the member: an lvalue at its offset, or for an array member
// the address of its first element.
void member_access(Compilation& c, ExprRecord& r, bool arrow);

// The name stddef.h's offsetof stands for, and what follows it: the offset
// of a member (of a member, or an element of it) in a record, a constant.
inline constexpr char kOffsetOf[] = "__offsetof";
void offsetof_operand(Compilation& c, ExprRecord& r);

// The size a record of this type takes on the stack, as an argument or a
// local: rounded up to whole words.
inline int stack_size(const Compilation& c, TypeId type) { return (c.types.size(type) + 1) & ~1; }

}  // namespace vek
