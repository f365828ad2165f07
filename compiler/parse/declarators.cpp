// Declaration specifiers, declarators and parameter lists, read into types.
#include "compiler/parse/declarators.h"

#include <cstring>
#include <memory>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/parse/constants.h"
#include "compiler/parse/operators.h"
#include "compiler/parse/records.h"
#include "compiler/source/macros.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"

namespace vek {
namespace {

// Turns the specifiers and declarator at the source cursor into a type id. read_specifiers runs
// first and yields the base type; read_declarator then records the written form as nested Shapes
// and afterwards wraps the base type in pointers, arrays and functions. Parameter lists recurse
// through the same two steps, and read_type_name uses them for a declarator without a name.
// Typedef names and enumeration constants are kept in c.symbol_types, so define_typedef must enter
// a name before later text can use it as a type. A wrong combination of type words is reported,
// and reading goes on with one of the types written.
enum class Word : uint8_t {
  kVoid,
  kChar,
  kShort,
  kInt,
  kLong,
  kSigned,
  kUnsigned,
  kConst,
  kVolatile,
  kRegister,
  kAuto,
  kStatic,
  kExtern,
  kFloat,
  kDouble,
  kStruct,
  kUnion,
  kEnum,
  kTypedef,
};

struct SpecifierWord {
  const char* text;
  Word word;
};
// One entry for each Word: read_specifiers sizes its counts by this table and indexes them by
// Word, so an enumerator added without an entry would index past the end.
constexpr SpecifierWord kSpecifierWords[] = {
    {"void", Word::kVoid},         {"char", Word::kChar},   {"short", Word::kShort},
    {"int", Word::kInt},           {"long", Word::kLong},   {"signed", Word::kSigned},
    {"unsigned", Word::kUnsigned}, {"const", Word::kConst}, {"volatile", Word::kVolatile},
    {"register", Word::kRegister}, {"auto", Word::kAuto},   {"static", Word::kStatic},
    {"extern", Word::kExtern},     {"float", Word::kFloat}, {"double", Word::kDouble},
    {"struct", Word::kStruct},     {"union", Word::kUnion}, {"enum", Word::kEnum},
    {"typedef", Word::kTypedef},
};

// For each first letter, the set of words (bit i: kSpecifierWords[i]) that
// begin with it: a name is held against those words only.
struct InitialSets {
  uint32_t of[26] = {};
};
constexpr InitialSets initial_sets() {
  InitialSets sets;
  for (size_t i = 0; i < sizeof kSpecifierWords / sizeof kSpecifierWords[0]; ++i) {
    // For 's' this gathers bits 2, 5, 11 and 15: short, signed, static and struct.
    sets.of[kSpecifierWords[i].text[0] - 'a'] |= uint32_t{1} << i;
  }
  return sets;
}
constexpr InitialSets kInitialSets = initial_sets();
static_assert(sizeof kSpecifierWords / sizeof kSpecifierWords[0] <= 32, "a set is 32 bits");

// The specifier word at the cursor (after its blanks), and its length; the
// cursor does not move.
const SpecifierWord* word_at(const char* text, int& length) {
  // Keeps the index into the 26 sets in range; `length` stays untouched when nothing is found.
  if (text[0] < 'a' || text[0] > 'z') return nullptr;
  uint32_t candidates = kInitialSets.of[text[0] - 'a'];
  // Takes the lowest set bit each round and then clears it, so the loop ends when the set is
  // empty.
  for (; candidates != 0; candidates &= candidates - 1) {
    const SpecifierWord& w = kSpecifierWords[__builtin_ctz(candidates)];
    // Starts at 1 because the set already guarantees that the first letter agrees.
    int n = 1;
    while (w.text[n] != '\0' && w.text[n] == text[n]) ++n;
    // The whole word must match and end there: "integer" agrees with "int" for three letters, but
    // the 'e' after them rejects it.
    if (w.text[n] == '\0' && !is_alnum(char_at(text + n))) {
      length = n;
      return &w;
    }
  }
  return nullptr;
}

const SpecifierWord* word_at_cursor(Compilation& c, int& length) {
  skip_blanks(c);
  return word_at(cursor_text(c), length);
}

// The type a typedef name at `text` stands for (kNoType: none), and the
// name's length.
TypeId typedef_at(const Compilation& c, const char* text, int& length) {
  // A cheap filter before the map lookup: a letter that begins no typedef name ends the search
  // here.
  if ((c.symbol_types.typedef_initials & SymbolTypes::initial_bit(text[0])) == 0 ||
      !is_alpha(char_at(text))) {
    return kNoType;
  }
  int n = 0;
  while (is_alnum(char_at(text + n))) ++n;
  // The lookup key is cut to the significant characters, while `length` reports the full name, so
  // the caller moves past all of it.
  const int kept = n < kCSignificant ? n : kCSignificant;
  const auto found = c.symbol_types.typedefs.find(std::string(text, static_cast<size_t>(kept)));
  if (found == c.symbol_types.typedefs.end()) return kNoType;
  length = n;
  return found->second;
}

// The same at the cursor, which does not move.
TypeId typedef_at_cursor(Compilation& c, int& length) {
  if (c.symbol_types.typedefs.empty()) return kNoType;
  skip_blanks(c);
  return typedef_at(c, cursor_text(c), length);
}

// enum: "enum" [ tag ] [ "{" name [ "=" constant ] { "," name [ "=" constant ] } [ "," ] "}" ]
// (after "enum"). The constants are ints, each one more than the last
// unless given; an enumeration variable is an int.
void read_enum(Compilation& c) {
  // The tag is read and dropped, since an enumeration is a plain int; without a brace there is
  // nothing more to do.
  char tag[kSymbolNameSize] = {};
  scan_symbol_name(c, tag);
  if (!match(c, "{")) return;
  int next = 0;
  // Testing for the brace at the top accepts both an empty list and a comma before the closing
  // brace.
  while (!match(c, "}")) {
    char name[kSymbolNameSize] = {};
    if (!scan_symbol_name(c, name)) {
      illegal_symbol(c);
      break;
    }
    if (match(c, "=") && !constant_expression(c, next)) next = 0;
    // With { A, B = 5, C } this stores 0, 5 and 6. A name entered before gets the new value.
    c.symbol_types.enum_constants[name] = next;
    // Kept in step with the map, as a summary of the first letters in use.
    c.symbol_types.enum_initials |= SymbolTypes::initial_bit(name[0]);
    next = wrap16(long(next) + 1);
    if (!match(c, ",")) {
      need_token(c, "}");
      break;
    }
  }
}

// What vek does not compile yet, each named in its message.
const char* refused_word(Word w) {
  switch (w) {
    case Word::kFloat:
      return "float is not supported";
    case Word::kDouble:
      return "double is not supported";
    default:
      return nullptr;
  }
}

// One step of a declarator's shape, outermost first in the text.
struct Suffix {
  bool function = false;
  // -1 stands for empty brackets, which no written size can produce because array_length returns 0
  // to 65535.
  int length = -1;  // an array's
  ParameterList list;
};

// A declarator as written: its stars, the declarator in its parentheses or
// its name, and the suffixes after them.
struct Shape {
  int stars = 0;
  std::unique_ptr<Shape> inner;
  std::vector<Suffix> suffixes;
};

// Stars bind loosest, so they wrap the base first, then the suffixes from last to first, then the
// inner shape takes the result. For `int *(*f[3])(int)`: pointer to int, function returning it,
// pointer to that function, array of 3 of those.
TypeId apply_shape(Compilation& c, const Shape& s, TypeId type) {
  for (int i = 0; i < s.stars; ++i) type = c.types.pointer_to(type);
  // Reversed because the leftmost suffix is outermost: `int a[2][3]` first makes an array of 3
  // ints, then an array of 2 of those.
  for (auto i = s.suffixes.rbegin(); i != s.suffixes.rend(); ++i) {
    if (!i->function) {
      type = c.types.array_of(type, i->length);
    } else if (i->list.prototyped) {
      std::vector<TypeId> types;
      for (const Parameter& p : i->list.parameters) types.push_back(p.type);
      type = c.types.function_type(type, types, i->list.variadic);
    } else {
      // Empty parentheses and old-style name lists say nothing of argument types, so the type
      // carries none.
      type = c.types.function_returning(type);
    }
  }
  return s.inner ? apply_shape(c, *s.inner, type) : type;
}

// Qualifiers after a star are accepted but leave no mark on the type.
void skip_qualifiers(Compilation& c) {
  for (;;) {
    if (!match_word(c, "const") && !match_word(c, "volatile")) return;
  }
}

// size: [ constant-expression ] "]"   (after "[")
// Sizes count up to the segment: a constant the dialect wrapped to a
// negative int (40000) is its unsigned value; one written negative is an
// error.
int array_length(Compilation& c) {
  if (match(c, "]")) return -1;
  skip_blanks(c);
  // Must be noted before the expression is read, since afterwards a wrapped 40000 and a written
  // minus both appear as a negative value.
  const bool written_negative = c.source.ch == '-';
  int size = 0;
  // A failed expression counts as size 1 so that reading can go on.
  if (!constant_expression(c, size)) size = 1;
  if (size < 0 && written_negative) {
    error(c, "negative size illegal");
    size = -size;
  }
  need_token(c, "]");
  // 40000 arrives as -25536 and the cast gives 40000 back.
  return static_cast<uint16_t>(size);
}

// `d` is passed down unchanged, so the name reaches it from whatever depth it stands at.
void read_shape(Compilation& c, Shape& s, Declarator& d) {
  while (match(c, "*")) {
    ++s.stars;
    skip_qualifiers(c);
  }
  skip_blanks(c);
  // A parenthesis opens a nested declarator when a star or another parenthesis follows; otherwise
  // the loop below takes it as a parameter list.
  if (c.source.ch == '(' && (c.source.nch == '*' || c.source.nch == '(')) {
    take_char(c);
    s.inner = std::make_unique<Shape>();
    read_shape(c, *s.inner, d);
    // True for `(*p)` but not for `(**p)` or `(*p[3])`.
    if (s.inner->stars == 1 && !s.inner->inner && s.inner->suffixes.empty()) {
      d.parenthesised_pointer = true;
    }
    need_token(c, ")");
  } else if (is_alpha(c.source.ch)) {
    d.named = scan_symbol_name(c, d.name);
  }
  for (;;) {
    if (match(c, "[")) {
      Suffix a;
      a.length = array_length(c);
      s.suffixes.push_back(std::move(a));
    } else if (match(c, "(")) {
      Suffix f;
      f.function = true;
      read_parameter_list(c, f.list);
      s.suffixes.push_back(std::move(f));
    } else {
      return;
    }
  }
}

// The shape that holds the name: the innermost.
const Shape& named_shape(const Shape& s) { return s.inner ? named_shape(*s.inner) : s; }

}  // namespace

// Called after the opening parenthesis and consumes the closing one. `()` leaves the list empty
// and not prototyped, whereas `(void)` is prototyped with no parameters.
void read_parameter_list(Compilation& c, ParameterList& s) {
  if (match(c, ")")) return;
  int length = 0;
  // A leading "..." counts as a prototype even though no type stands before it.
  if (!at_specifier(c) && !(c.source.ch == '.' && c.source.nch == '.')) {
    // An identifier list: the names of a definition in the old style.
    for (;;) {
      Parameter p;
      if (!scan_symbol_name(c, p.name)) {
        error(c, "illegal argument name");
        skip_junk(c);
      }
      s.parameters.push_back(p);
      if (!match(c, ",")) break;
    }
    need_token(c, ")");
    return;
  }
  s.prototyped = true;
  const SpecifierWord* w = word_at_cursor(c, length);
  if (w != nullptr && w->word == Word::kVoid) {
    // Looks ahead without moving the cursor, because in `(void *p)` the word belongs to the first
    // parameter and must be read again below.
    const char* p = cursor_text(c) + length;
    while (*p == ' ') ++p;
    if (*p == ')') {
      move_cursor_to(c, p + 1);
      return;
    }
  }
  for (;;) {
    if (match(c, "...")) {
      s.variadic = true;
      break;
    }
    Specifiers specifiers;
    if (!read_specifiers(c, specifiers)) {
      error(c, "illegal argument name");
      skip_junk(c);
      break;
    }
    Declarator d;
    // Read as abstract, since a prototype may leave its parameters unnamed.
    read_declarator(c, specifiers.type, d, true);
    Parameter p;
    std::memcpy(p.name, d.name, sizeof p.name);
    p.type = adjusted_parameter(c, d.type);
    s.parameters.push_back(p);
    if (!match(c, ",")) break;
  }
  need_token(c, ")");
}

bool at_specifier(Compilation& c) {
  int length = 0;
  return word_at_cursor(c, length) != nullptr || typedef_at_cursor(c, length) != kNoType;
}

// Tells a cast or type name from a parenthesised expression; the parenthesis itself is not
// consumed.
bool at_parenthesised_type(Compilation& c) {
  skip_blanks(c);
  if (c.source.ch != '(') return false;
  const char* text = cursor_text(c) + 1;
  while (*text == ' ') ++text;
  int length = 0;
  return word_at(text, length) != nullptr || typedef_at(c, text, length) != kNoType;
}

TypeId read_type_name(Compilation& c) {
  Specifiers specifiers;
  if (!read_specifiers(c, specifiers)) error(c, "invalid expression");
  Declarator d;
  read_declarator(c, specifiers.type, d, true);
  if (d.named) error(c, "invalid expression");
  return d.type;
}

// Takes `foo x` or `foo *x` for a declaration when foo is no known variable or macro. Keywords and
// typedef names are not tested here, so callers must have ruled them out.
bool skip_unknown_type_name(Compilation& c) {
  skip_blanks(c);
  if (!is_alpha(c.source.ch)) return false;
  const char* text = cursor_text(c);
  const char* p = text;
  while (is_alnum(char_at(p))) ++p;
  const char* after = p;
  while (*after == ' ') ++after;
  if (*after == '*') {
    ++after;
    while (*after == ' ' || *after == '*') ++after;
  }
  if (!is_alpha(char_at(after))) return false;
  const std::string name(text, static_cast<size_t>(p - text));
  if (find_local(c, name.c_str()) != nullptr || find_global(c, name.c_str()) != nullptr ||
      is_macro(c, name.c_str())) {
    return false;
  }
  error(c, ("unknown type name " + name).c_str());
  // Stops right after the name, leaving any stars for the declarator.
  move_cursor_to(c, p);
  return true;
}

void define_typedef(Compilation& c, const Declarator& d) {
  if (!d.named) return;
  c.symbol_types.typedefs[d.name] = d.type;
  // Without this bit typedef_at would turn the name away before looking in the map.
  c.symbol_types.typedef_initials |= SymbolTypes::initial_bit(d.name[0]);
}

bool read_specifiers(Compilation& c, Specifiers& s) {
  int counts[sizeof kSpecifierWords / sizeof kSpecifierWords[0]] = {};
  TypeId named = kNoType;  // a typedef name's type, or an enumeration's (int)
  for (;;) {
    int length = 0;
    const SpecifierWord* w = word_at_cursor(c, length);
    if (w == nullptr) {
      // A typedef name is a type only where no type word was written.
      if (named != kNoType || s.has_type) break;
      named = typedef_at_cursor(c, length);
      if (named == kNoType) break;
      move_cursor_to(c, cursor_text(c) + length);
      s.any = true;
      continue;
    }
    move_cursor_to(c, cursor_text(c) + length);
    ++counts[static_cast<int>(w->word)];
    s.any = true;
    if (const char* refused = refused_word(w->word)) {
      error(c, refused);
      // The word does not count as a type, so `float x` goes on as an int after the message.
      continue;
    }
    switch (w->word) {
      case Word::kStatic:
        s.storage = kStatic;
        break;
      case Word::kExtern:
        s.storage = kExternal;
        break;
      case Word::kTypedef:
        s.is_typedef = true;
        break;
      case Word::kEnum:
        read_enum(c);
        named = basic::kInt;
        break;
      case Word::kStruct:
      case Word::kUnion:
        named = read_record_specifier(
            c, w->word == Word::kStruct ? TypeKind::kStruct : TypeKind::kUnion);
        break;
      case Word::kVoid:
      case Word::kChar:
      case Word::kShort:
      case Word::kInt:
      case Word::kLong:
      case Word::kSigned:
      case Word::kUnsigned:
        s.has_type = true;
        break;
      // const, volatile, register and auto are counted but change neither type nor storage.
      default:
        break;
    }
  }
  if (!s.any) return false;
  if (named != kNoType) {
    // Catches mixtures such as `struct s int`; the named type wins.
    if (s.has_type) error(c, "invalid combination of type words");
    s.type = named;
    s.has_type = true;
    return true;
  }
  auto count = [&](Word w) { return counts[static_cast<int>(w)]; };
  s.has_type = count(Word::kVoid) + count(Word::kChar) + count(Word::kShort) + count(Word::kInt) +
                   count(Word::kLong) + count(Word::kSigned) + count(Word::kUnsigned) >
               0;
  if (count(Word::kVoid)) {
    s.type = basic::kVoid;
  } else if (count(Word::kChar)) {
    s.type = count(Word::kUnsigned) ? basic::kUnsignedChar : basic::kChar;
  } else if (count(Word::kShort)) {
    s.type = count(Word::kUnsigned) ? basic::kUnsignedShort : basic::kShort;
  } else if (count(Word::kLong)) {
    s.type = count(Word::kUnsigned) ? basic::kUnsignedLong : basic::kLong;
  } else {
    // Also reached with no type word at all: `static x` is an int, and has_type stays false to
    // tell the caller so.
    s.type = count(Word::kUnsigned) ? basic::kUnsigned : basic::kInt;
  }
  if (count(Word::kLong) > 1) error(c, "long long is not supported");
  // long counts once however often it is written, so `long long` gets just the message above.
  // `unsigned short int` passes with one base, while `short long` has two.
  const int bases =
      count(Word::kVoid) + count(Word::kChar) + count(Word::kShort) + (count(Word::kLong) ? 1 : 0);
  const bool byte_or_void = count(Word::kVoid) + count(Word::kChar) > 0;
  if (bases > 1 || count(Word::kInt) > 1 || (count(Word::kInt) && byte_or_void) ||
      (count(Word::kSigned) && count(Word::kUnsigned)) ||
      (count(Word::kVoid) && count(Word::kSigned) + count(Word::kUnsigned) > 0)) {
    error(c, "invalid combination of type words");
  }
  return true;
}

void read_declarator(Compilation& c, TypeId base, Declarator& d, bool abstract) {
  Shape s;
  read_shape(c, s, d);
  if (!d.named && !abstract) illegal_symbol(c);
  d.type = apply_shape(c, s, base);
  const Shape& named = named_shape(s);
  // Looks at the suffix nearest the name: `int *f(int)` declares a function, but in `int
  // (*p)(int)` the name's own shape has no suffix, so p is a pointer.
  if (!named.suffixes.empty() && named.suffixes.front().function) {
    d.function = true;
    d.list = named.suffixes.front().list;
  }
}

// Arrays lose their outermost dimension alone: `int a[2][3]` becomes a pointer to an array of 3
// ints. A function becomes a pointer to itself.
TypeId adjusted_parameter(Compilation& c, TypeId type) {
  if (c.types.kind(type) == TypeKind::kArray) return c.types.pointer_to(c.types.target(type));
  if (c.types.is_function(type)) return c.types.pointer_to(type);
  return type;
}

}  // namespace vek
