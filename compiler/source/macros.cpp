// The macro table, and macro expansion by C's rules on a line's tokens.
#include "compiler/source/macros.h"

#include <algorithm>
#include <utility>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/source/input.h"
#include "compiler/source/scan.h"

namespace vek {

namespace {
constexpr const char kUnterminatedCall[] = "unterminated macro call";
constexpr const char kWrongArguments[] = "wrong number of macro arguments";

bool is_punct(const PpToken& t, const char* text) {
  return t.kind == PpToken::kPunct && t.text == text;
}

// The bit of a name in the set of macro initials.
uint64_t initial_bit(char first) { return uint64_t{1} << (first & 63); }

void hide(std::vector<int>* hidden, int slot) {
  auto at = std::lower_bound(hidden->begin(), hidden->end(), slot);
  if (at == hidden->end() || *at != slot) hidden->insert(at, slot);
}

bool is_hidden(const PpToken& t, int slot) {
  return std::binary_search(t.hidden.begin(), t.hidden.end(), slot);
}

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

PpToken::Kind kind_of(std::string_view text) {
  const int first = text.empty() ? 0 : char_at(text.data());
  if (is_alpha(first)) return PpToken::kName;
  if (is_digit(first) || (first == '.' && text.size() > 1 && is_digit(char_at(text.data() + 1)))) {
    return PpToken::kNumber;
  }
  if (first == '"' || first == '\'') return PpToken::kQuoted;
  return PpToken::kPunct;
}

// C's punctuators of more than one character, longest first: a
// punctuator is the longest of them the text begins with (or one
// character).
constexpr std::string_view kLongPunctuators[] = {"<<=", ">>=", "...", "->", "++", "--", "<<", ">>",
                                                 "<=",  ">=",  "==",  "!=", "&&", "||", "*=", "/=",
                                                 "%=",  "+=",  "-=",  "&=", "^=", "|=", "##"};

// The characters that stand second in those.
constexpr CharSet kPunctuatorSeconds("<>=.+-&|#");

// The length of the punctuator the text begins with (not empty).
size_t punctuator_length(std::string_view text) {
  // Most punctuators are one character: no second that would lengthen them.
  if (text.size() < 2 || !kPunctuatorSeconds.has(char_at(&text[1]))) return 1;
  for (std::string_view p : kLongPunctuators) {
    if (p[0] == text[0] && p[1] == text[1] &&
        (p.size() == 2 || (text.size() > 2 && p[2] == text[2]))) {
      return p.size();
    }
  }
  return 1;
}

// Where the token that begins at `start` (not a blank) ends: a name, a
// number as the preprocessor reads one (digits, letters, dots, and a sign
// after an e), a quoted constant to its closing quote, or a punctuator.
size_t token_end(std::string_view text, size_t start) {
  auto at = [&](size_t k) { return k < text.size() ? char_at(text.data() + k) : 0; };
  size_t i = start;
  const int ch = at(i);
  if (is_alpha(ch)) {
    while (is_alnum(at(i))) ++i;
  } else if (is_digit(ch) || (ch == '.' && is_digit(at(i + 1)))) {
    for (++i; is_alnum(at(i)) || at(i) == '.' ||
              ((at(i) == '+' || at(i) == '-') && (at(i - 1) == 'e' || at(i - 1) == 'E'));
         ++i) {
    }
  } else if (ch == '"' || ch == '\'') {
    for (++i; i < text.size() && at(i) != ch; ++i) {
      if (at(i) == '\\' && i + 1 < text.size()) ++i;
    }
    if (i < text.size()) ++i;
  } else {
    i += punctuator_length(text.substr(i));
  }
  return i;
}

// Calls token(start, end, blank_before) for each token of a processed text,
// in order, while it returns true.
template <class Token>
void for_each_token(std::string_view text, Token token) {
  bool blank = false;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      blank = true;
      ++i;
      continue;
    }
    const size_t start = i;
    i = token_end(text, i);
    if (!token(start, i, blank)) return;
    blank = false;
  }
}

// Whether `next`, written right after `last`, would read as part of a
// different token: "-" and ">" as "->", "x" and "1" as "x1", "1" and "."
// as "1.". "/" before "*" or "/" would begin a comment, and "." before "."
// could make "...".
bool would_join(std::string_view last, PpToken::Kind last_kind, std::string_view next) {
  if (next.empty() || last_kind == PpToken::kQuoted) return false;
  const char first = next[0];
  if (last.size() == 1) {
    if (last[0] == '/' && (first == '*' || first == '/')) return true;
    if (last[0] == '.' && first == '.') return true;
  }
  // Three characters of the next token decide where a punctuator ends.
  std::string both(last);
  both.append(next.substr(0, 3));
  return token_end(both, 0) != last.size();
}
bool would_join(const PpToken& last, const PpToken& next) {
  return would_join(last.text, last.kind, next.text);
}

// A string constant of the text: its backslashes and quotes escaped.
std::string quoted(std::string_view text) {
  std::string s = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') s += '\\';
    s += ch;
  }
  return s + "\"";
}

// "#" before a parameter: the argument's spelling as a string constant.
PpToken stringize(const std::vector<PpToken>& argument) {
  std::string spelling;
  for (size_t i = 0; i < argument.size(); ++i) {
    if (i > 0 && argument[i].space_before) spelling += ' ';
    spelling += argument[i].text;
  }
  PpToken t;
  t.kind = PpToken::kQuoted;
  t.text = quoted(spelling);
  return t;
}

int parameter_index(const Macro& m, const PpToken& t) {
  if (t.kind != PpToken::kName) return -1;
  for (size_t i = 0; i < m.parameters.size(); ++i) {
    if (m.parameters[i] == t.text) return static_cast<int>(i);
  }
  return -1;
}

// The macro's text with its arguments put in: expanded, except beside
// "##" (pasted as written) and after "#" (made a string).
std::vector<PpToken> substitute(Compilation& c, const Macro& m,
                                const std::vector<std::vector<PpToken>>& arguments,
                                bool all_macros) {
  std::vector<PpToken> text = tokenize(m.text);
  for (PpToken& t : text) t.origin = -1;
  std::vector<PpToken> out;
  bool left_empty = false;  // the operand before a "##" was an empty argument
  for (size_t i = 0; i < text.size(); ++i) {
    const PpToken& t = text[i];
    const int p = parameter_index(m, t);
    const bool pasted_next = i + 1 < text.size() && is_punct(text[i + 1], "##");
    if (m.function_like && is_punct(t, "#") && i + 1 < text.size() &&
        parameter_index(m, text[i + 1]) >= 0) {
      out.push_back(stringize(arguments[parameter_index(m, text[++i])]));
      out.back().space_before = t.space_before;
      left_empty = false;
    } else if (is_punct(t, "##") && i + 1 < text.size()) {
      const PpToken& right = text[++i];
      const int q = parameter_index(m, right);
      std::vector<PpToken> operand = q >= 0 ? arguments[q] : std::vector<PpToken>{right};
      if (operand.empty()) continue;
      size_t from = 0;
      if (!left_empty && !out.empty()) {
        out.back().text += operand[0].text;
        out.back().kind = kind_of(out.back().text);
        from = 1;
      }
      for (size_t k = from; k < operand.size(); ++k) out.push_back(operand[k]);
      left_empty = false;
    } else if (p >= 0) {
      const size_t before = out.size();
      if (pasted_next) {
        out.insert(out.end(), arguments[p].begin(), arguments[p].end());
      } else {
        std::vector<PpToken> expanded = expand_tokens(c, arguments[p], nullptr, all_macros);
        out.insert(out.end(), expanded.begin(), expanded.end());
      }
      if (out.size() > before) out[before].space_before = t.space_before;
      left_empty = out.size() == before;
    } else {
      out.push_back(t);
      left_empty = false;
    }
  }
  return out;
}

// __FILE__ and __LINE__: the current line's file and line.
PpToken builtin_token(const Compilation& c, const Macro& m) {
  const SourcePlace& place = line_place(c);
  PpToken t;
  if (m.builtin == Macro::kFileName) {
    t.kind = PpToken::kQuoted;
    t.text = quoted(place.name);
  } else {
    t.kind = PpToken::kNumber;
    t.text = std::to_string(place.line);
  }
  return t;
}

// The blank the squeeze may leave at a text's end is no part of it.
std::string_view without_end_blank(const std::string& text) {
  std::string_view v(text);
  if (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

// The tokens a line adds to a call whose arguments run on.
bool more_of(Compilation& c, MoreTokens more, std::vector<PpToken>* pending) {
  std::vector<PpToken> next;
  if (more == nullptr || !more(c, &next)) return false;
  if (!next.empty()) next[0].space_before = true;
  for (PpToken& t : next) t.origin = -1;  // not a place of this line
  pending->insert(pending->begin(), next.rbegin(), next.rend());
  return true;
}
}  // namespace

MacroTable::MacroTable() {
  const std::pair<const char*, Macro::Builtin> kBuiltins[] = {{"__FILE__", Macro::kFileName},
                                                              {"__LINE__", Macro::kLineNumber}};
  for (const auto& builtin : kBuiltins) {
    Macro m;
    m.name = builtin.first;
    m.builtin = builtin.second;
    m.c_rules = true;
    by_name.emplace(m.name, static_cast<int>(slots.size()));
    slots.push_back(std::move(m));
  }
}

std::string_view significant_name(const Compilation& c, std::string_view name) {
  return name.substr(0, size_t(c.options.c_mode ? kCSignificant : kDialectSignificant));
}

const Macro* find_macro(const Compilation& c, std::string_view name) {
  const auto found = c.source.macros.by_name.find(std::string(name));
  return found == c.source.macros.by_name.end() ? nullptr : &c.source.macros.slots[found->second];
}

bool is_macro(const Compilation& c, const char* name) {
  return find_macro(c, significant_name(c, name)) != nullptr;
}

void enter_macro(Compilation& c, Macro macro) {
  MacroTable& table = c.source.macros;
  if (const Macro* old = find_macro(c, macro.name)) {
    if (!same_definition(*old, macro)) error(c, "already defined");
    return;
  }
  if (table.defined == kMacroNames) {
    error(c, "macro name table full");
    return;
  }
  table.text_bytes += static_cast<int>(macro.text.size()) + 1;
  if (table.text_bytes >= kMacroTextSize) fatal_error(c, "macro string queue full");
  SourceState& s = c.source;
  s.macro_initials |= initial_bit(macro.name[0]);
  // Every name character with the same low six bits may begin a macro name.
  for (int ch = 0; ch < 256; ++ch) {
    if (is_alnum(ch) && (ch & 63) == (macro.name[0] & 63)) {
      if (ch < s.macro_lowest) s.macro_lowest = static_cast<uint8_t>(ch);
      if (ch > s.macro_highest) s.macro_highest = static_cast<uint8_t>(ch);
    }
  }
  ++table.defined;
  ++table.changes;
  table.by_name.emplace(macro.name, static_cast<int>(table.slots.size()));
  table.slots.push_back(std::move(macro));
}

bool same_definition(const Macro& a, const Macro& b) {
  return a.builtin == b.builtin && a.function_like == b.function_like &&
         a.parameters == b.parameters && without_end_blank(a.text) == without_end_blank(b.text);
}

void replace_text(Compilation& c, const Macro& macro, std::string text) {
  MacroTable& table = c.source.macros;
  table.text_bytes += static_cast<int>(text.size()) + 1;
  if (table.text_bytes >= kMacroTextSize) fatal_error(c, "macro string queue full");
  table.slots[table.by_name.at(macro.name)].text = std::move(text);
}

void remove_macro(Compilation& c, std::string_view name) {
  MacroTable& table = c.source.macros;
  const auto found = table.by_name.find(std::string(name));
  if (found == table.by_name.end()) return;
  Macro& m = table.slots[found->second];
  if (m.builtin == Macro::kDefined) --table.defined;
  m = Macro{};
  table.by_name.erase(found);
  ++table.changes;
}

std::vector<PpToken> tokenize(std::string_view text) {
  std::vector<PpToken> tokens;
  for_each_token(text, [&](size_t start, size_t end, bool blank) {
    PpToken t;
    t.text.assign(text.substr(start, end - start));
    t.kind = kind_of(t.text);
    t.origin = static_cast<int>(start);
    t.space_before = blank;
    tokens.push_back(std::move(t));
    return true;
  });
  return tokens;
}

std::string spell(const std::vector<PpToken>& tokens, std::vector<int>* starts) {
  std::string text;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const PpToken& t = tokens[i];
    if (i > 0 && (t.space_before ||
                  ((t.from_macro || tokens[i - 1].from_macro) && would_join(tokens[i - 1], t)))) {
      text += ' ';
    }
    if (starts != nullptr) starts->push_back(static_cast<int>(text.size()));
    text += t.text;
  }
  return text;
}

std::vector<PpToken> expand_tokens(Compilation& c, std::vector<PpToken> tokens, MoreTokens more,
                                   bool all_macros) {
  std::vector<PpToken> pending(std::make_move_iterator(tokens.rbegin()),
                               std::make_move_iterator(tokens.rend()));
  std::vector<PpToken> out;
  while (!pending.empty()) {
    PpToken t = std::move(pending.back());
    pending.pop_back();
    const auto found = t.kind == PpToken::kName
                           ? c.source.macros.by_name.find(std::string(significant_name(c, t.text)))
                           : c.source.macros.by_name.end();
    if (found == c.source.macros.by_name.end() || is_hidden(t, found->second) ||
        (!all_macros && !c.source.macros.slots[found->second].c_rules)) {
      out.push_back(std::move(t));
      continue;
    }
    const int slot = found->second;
    if (c.source.macros.slots[slot].builtin != Macro::kDefined) {
      out.push_back(builtin_token(c, c.source.macros.slots[slot]));
      out.back().space_before = t.space_before;
      out.back().origin = t.origin;
      out.back().from_macro = true;
      continue;
    }
    std::vector<int> hidden = t.hidden;
    std::vector<std::vector<PpToken>> arguments;
    if (c.source.macros.slots[slot].function_like) {
      // Without "(" after it the name is no call (a "(" on the next line
      // is not looked for).
      if (pending.empty() || !is_punct(pending.back(), "(")) {
        out.push_back(std::move(t));
        continue;
      }
      pending.pop_back();
      arguments.emplace_back();
      int depth = 1;
      for (;;) {
        // A line read may bring no token (a comment alone).
        while (pending.empty()) {
          if (!more_of(c, more, &pending)) {
            error(c, kUnterminatedCall);
            return out;
          }
        }
        PpToken a = std::move(pending.back());
        pending.pop_back();
        if (is_punct(a, "(")) ++depth;
        if (is_punct(a, ")") && --depth == 0) {
          // What the call's ")" hides, the expansion hides too.
          std::vector<int> both;
          std::set_intersection(hidden.begin(), hidden.end(), a.hidden.begin(), a.hidden.end(),
                                std::back_inserter(both));
          hidden = both;
          break;
        }
        if (is_punct(a, ",") && depth == 1) {
          arguments.emplace_back();
        } else {
          arguments.back().push_back(std::move(a));
        }
      }
    }
    // Lines read for the arguments may have changed the table.
    const Macro& m = c.source.macros.slots[slot];
    if (m.parameters.empty() && arguments.size() == 1 && arguments[0].empty()) arguments.clear();
    if (m.name.empty() || arguments.size() != m.parameters.size()) {
      error(c, kWrongArguments);
      continue;
    }
    hide(&hidden, slot);
    std::vector<PpToken> result = substitute(c, m, arguments, all_macros);
    for (PpToken& r : result) {
      for (int h : hidden) hide(&r.hidden, h);
      r.from_macro = true;
      if (r.origin < 0) r.origin = t.origin;
    }
    if (!result.empty()) result[0].space_before = t.space_before;
    pending.insert(pending.end(), std::make_move_iterator(result.rbegin()),
                   std::make_move_iterator(result.rend()));
  }
  return out;
}

std::string unquoted(std::string_view constant) {
  std::string text;
  for (size_t i = 1; i + 1 < constant.size(); ++i) {
    if (constant[i] == '\\' && i + 2 < constant.size()) ++i;
    text += constant[i];
  }
  return text;
}

namespace {
// The constant (a number or a quoted constant) that is the whole text of
// an object-like macro, or empty: put in for its name, it is scanned again
// to no effect.
std::string_view lone_constant(const Macro& m) {
  if (m.builtin != Macro::kDefined || m.function_like || !m.c_rules) return {};
  const std::string_view text = without_end_blank(m.text);
  if (text.empty() || text[0] == ' ' || token_end(text, 0) != text.size()) return {};
  const PpToken::Kind kind = kind_of(text);
  return kind == PpToken::kNumber || kind == PpToken::kQuoted ? text : std::string_view{};
}

// The macro of the name, or none. A name whose initial no macro has is
// none, and needs no search.
const Macro* macro_named(const Compilation& c, std::string_view name) {
  if ((c.source.macro_initials & initial_bit(name[0])) == 0) return nullptr;
  const auto found = c.source.macros.by_name.find(std::string(significant_name(c, name)));
  return found == c.source.macros.by_name.end() ? nullptr : &c.source.macros.slots[found->second];
}

// Whether the expansion of the line needs the token machinery: it names a
// macro that is not a lone constant.
bool needs_expansion(const Compilation& c, std::string_view text) {
  bool needed = false;
  for_each_token(text, [&](size_t start, size_t end, bool) {
    if (!is_alpha(char_at(&text[start]))) return true;
    const Macro* m = macro_named(c, text.substr(start, end - start));
    needed = m != nullptr && lone_constant(*m).empty();
    return !needed;
  });
  return needed;
}

// A line whose macros are all lone constants comes out of the expansion
// with its other tokens as they were: spelled again as spell would (one
// blank where blanks stood, none before the first token, one beside a
// macro's text that would join its neighbour, the squeeze's trailing blank
// kept) and its columns mapped token by token, a constant at its name's.
void spell_constants(Compilation& c, std::string_view text) {
  SourceState& s = c.source;
  std::vector<ColumnShift>& shifts = s.spare_shifts;
  shifts.clear();
  const bool trailing_blank = !text.empty() && text.back() == ' ';
  char spelled[kLineSize];  // what fits of the line
  size_t o = 0;             // the length of the whole line spelled
  auto put = [&](std::string_view part) {
    for (char ch : part) {
      if (o < sizeof spelled) spelled[o] = ch;
      ++o;
    }
  };
  std::string_view last;
  PpToken::Kind last_kind = PpToken::kPunct;
  bool last_from_macro = false;
  for_each_token(text, [&](size_t start, size_t end, bool blank) {
    std::string_view token = text.substr(start, end - start);
    const Macro* m = is_alpha(char_at(&text[start])) ? macro_named(c, token) : nullptr;
    if (m != nullptr) token = lone_constant(*m);
    const PpToken::Kind kind = kind_of(token);
    if (!shifts.empty() &&
        (blank || ((m != nullptr || last_from_macro) && would_join(last, last_kind, token)))) {
      put(" ");
    }
    shifts.push_back(
        {static_cast<int>(o), raw_index(s.shift_origin, s.shifts, static_cast<int>(start))});
    put(token);
    last = token;
    last_kind = kind;
    last_from_macro = m != nullptr;
    return true;
  });
  if (!shifts.empty()) std::swap(s.shifts, shifts);
  if (trailing_blank) put(" ");
  if (o > static_cast<size_t>(kLineSize - 1)) {
    error(c, "line too long");
    o = kLineSize - 1;
  }
  std::copy(spelled, spelled + o, s.line.data());
  s.output_index = static_cast<int>(o) - 1;
}
}  // namespace

void expand_line(Compilation& c, MoreTokens more) {
  c.source.expand_pending = false;
  const std::string_view line(c.source.line.data(), static_cast<size_t>(c.source.output_index + 1));
  if (!needs_expansion(c, line)) {
    spell_constants(c, line);
    return;
  }
  const std::string text(c.source.line.data(), static_cast<size_t>(c.source.output_index + 1));
  const std::vector<PpToken> result = expand_tokens(c, tokenize(text), more);
  std::vector<int> starts;
  std::string expanded = spell(result, &starts);
  // Each token of the line stands where it stood before; a macro's text
  // where the macro's name did.
  std::vector<ColumnShift> shifts;
  for (size_t i = 0; i < result.size(); ++i) {
    const int origin = result[i].origin;
    if (origin >= 0 && static_cast<size_t>(origin) < text.size()) {
      shifts.push_back({starts[i], raw_index(c.source.shift_origin, c.source.shifts, origin)});
    }
  }
  if (!shifts.empty()) c.source.shifts = std::move(shifts);
  if (!text.empty() && text.back() == ' ') expanded += ' ';  // the squeeze's trailing blank
  if (expanded.size() > static_cast<size_t>(kLineSize - 1)) {
    error(c, "line too long");
    expanded.resize(kLineSize - 1);
  }
  std::copy(expanded.begin(), expanded.end(), c.source.line.data());
  c.source.output_index = static_cast<int>(expanded.size()) - 1;
}

}  // namespace vek
