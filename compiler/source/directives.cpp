// The directives other than #include and #asm: conditional sections with
// their expressions, #define, #undef, #error, #line and the rest.
#include "compiler/source/directives.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/source/conditions.h"
#include "compiler/source/input.h"
#include "compiler/source/macros.h"
#include "compiler/source/scan.h"
#include "compiler/source/squeeze.h"

namespace vek {

namespace {
constexpr const char kNoMatchingIf[] = "no matching #if...";
constexpr const char kInvalidExpression[] = "invalid expression";

// A report on a directive line, which holds no statement: it is made even
// after another report of the statement, and does not hold back the next.
void directive_error(Compilation& c, const char* message) {
  report_anyway(c, message);
  c.diagnostics.error_flag = false;
}

// The name at the cursor of the raw line, whole; empty when none.
std::string take_name(Compilation& c) {
  skip_blanks(c);
  const char* const start = cursor_text(c);
  const char* p = start;
  if (is_alpha(char_at(p))) {
    while (is_alnum(char_at(p))) ++p;
  }
  move_cursor_to(c, p);
  return std::string(start, static_cast<size_t>(p - start));
}

// The rest of the directive line squeezed, with no macro replaced.
std::string squeezed_rest(Compilation& c) {
  squeeze_line(c, false);
  c.source.expand_pending = false;
  std::string text(c.source.line.data(), static_cast<size_t>(c.source.output_index + 1));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// The rest of the directive line as tokens with its macros expanded; with
// `defined`, "defined NAME" and "defined ( NAME )" become 1 or 0 first.
std::vector<PpToken> expanded_rest(Compilation& c, bool with_defined) {
  std::vector<PpToken> tokens = tokenize(squeezed_rest(c));
  if (with_defined) {
    std::vector<PpToken> resolved;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].kind != PpToken::kName || tokens[i].text != "defined") {
        resolved.push_back(tokens[i]);
        continue;
      }
      const bool parenthesized = i + 1 < tokens.size() && tokens[i + 1].text == "(";
      const size_t at = i + (parenthesized ? 2 : 1);
      PpToken value;
      value.kind = PpToken::kNumber;
      value.space_before = tokens[i].space_before;
      if (at >= tokens.size() || tokens[at].kind != PpToken::kName ||
          (parenthesized && (at + 1 >= tokens.size() || tokens[at + 1].text != ")"))) {
        value.text = "(";  // no expression: reported as invalid
      } else {
        value.text = is_macro(c, tokens[at].text.c_str()) ? "1" : "0";
      }
      resolved.push_back(value);
      i = at + (parenthesized ? 1 : 0);
    }
    tokens = std::move(resolved);
  }
  return expand_tokens(c, std::move(tokens), nullptr, true);
}

bool condition_holds(Compilation& c) {
  int32_t value = 0;
  if (!evaluate_condition(expanded_rest(c, true), &value)) {
    directive_error(c, kInvalidExpression);
    return false;
  }
  return value != 0;
}

// The state of each open conditional beside the depth and the skip level:
// whether a branch of it was taken, and whether it has an #elif (a group
// without one keeps the dialect's #else, which turns the skip over at
// each #else).
constexpr uint8_t kTaken = 1;
constexpr uint8_t kHasElif = 2;

void open_conditional(Compilation& c, bool holds) {
  ++c.source.conditional_depth;
  c.source.branches.push_back(holds && c.source.skip_level == 0 ? kTaken : 0);
  if (c.source.skip_level == 0 && !holds) c.source.skip_level = c.source.conditional_depth;
}

// Whether a conditional is open; one that is not is reported.
bool in_conditional(Compilation& c) {
  if (c.source.conditional_depth != 0) return true;
  directive_error(c, kNoMatchingIf);
  return false;
}

// #ifdef NAME, #ifndef NAME.
void ifdef_directive(Compilation& c, bool ifdef) {
  open_conditional(c, c.source.skip_level == 0 && is_macro(c, take_name(c).c_str()) == ifdef);
}

void else_directive(Compilation& c) {
  SourceState& s = c.source;
  if (!in_conditional(c)) return;
  uint8_t& branch = s.branches.back();
  if ((branch & kHasElif) != 0) {
    if (s.skip_level == s.conditional_depth && (branch & kTaken) == 0) {
      s.skip_level = 0;
      branch |= kTaken;
    } else if (s.skip_level == 0) {
      s.skip_level = s.conditional_depth;
    }
  } else if (s.skip_level == s.conditional_depth) {
    s.skip_level = 0;
  } else if (s.skip_level == 0) {
    s.skip_level = s.conditional_depth;
  }
}

void elif_directive(Compilation& c) {
  SourceState& s = c.source;
  if (!in_conditional(c)) return;
  uint8_t& branch = s.branches.back();
  branch |= kHasElif;
  if (s.skip_level != 0 && s.skip_level < s.conditional_depth) return;  // an outer skip
  if ((branch & kTaken) != 0) {
    s.skip_level = s.conditional_depth;
  } else if (condition_holds(c)) {
    s.skip_level = 0;
    branch |= kTaken;
  } else {
    s.skip_level = s.conditional_depth;
  }
}

void endif_directive(Compilation& c) {
  SourceState& s = c.source;
  if (!in_conditional(c)) return;
  if (s.skip_level == s.conditional_depth) s.skip_level = 0;
  --s.conditional_depth;
  s.branches.pop_back();
}

// A #define of a name that is a dialect macro already. Its line is squeezed
// whole, so the name is replaced by its macro's text before the definition
// is read: the definition is of the name that text begins with ("illegal
// symbol" when it begins with none), and a defined one takes the new text.
// Only the same definition again leaves the macro as it was.
void redefine_as_the_dialect_does(Compilation& c, const Macro& old) {
  squeeze_line(c, true);
  c.source.expand_pending = false;
  const std::string rest(c.source.line.data(), static_cast<size_t>(c.source.output_index + 1));
  Macro again;
  again.name = old.name;
  again.text = !rest.empty() && rest[0] == ' ' ? rest.substr(1) : rest;
  if (same_definition(old, again)) return;
  const std::string line = old.text + rest;
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i == line.size() || !is_alpha(char_at(line.c_str() + i))) {
    directive_error(c, "illegal symbol");
    return;
  }
  const size_t start = i;
  while (i < line.size() && is_alnum(char_at(line.c_str() + i))) ++i;
  Macro m;
  m.name = std::string(significant_name(c, std::string_view(line).substr(start, i - start)));
  while (i < line.size() && line[i] == ' ') ++i;
  m.text = line.substr(i);
  const Macro* named = find_macro(c, m.name);
  if (named == nullptr) {
    enter_macro(c, std::move(m));
  } else if (named->builtin == Macro::kDefined && !named->c_rules) {
    replace_text(c, *named, std::move(m.text));
  } else {
    directive_error(c, "already defined");
  }
}

// #define NAME text, #define NAME(parameters) text. The text is the rest of
// the line squeezed, the dialect's object-like macros in it replaced.
void define_directive(Compilation& c) {
  const std::string name = take_name(c);
  if (name.empty()) {
    directive_error(c, "illegal symbol");
    return;
  }
  Macro m;
  m.name = std::string(significant_name(c, name));
  if (!c.options.c_mode) {
    const Macro* old = find_macro(c, m.name);
    if (old != nullptr && old->builtin == Macro::kDefined && !old->c_rules) {
      redefine_as_the_dialect_does(c, *old);
      return;
    }
  }
  m.function_like = c.source.ch == '(';
  m.c_rules = m.function_like || c.options.c_mode;
  if (m.function_like) {
    take_char(c);
    for (;;) {
      const std::string parameter = take_name(c);
      skip_blanks(c);
      if (parameter.empty() && c.source.ch == ')' && m.parameters.empty()) break;
      if (parameter.empty() ||
          std::find(m.parameters.begin(), m.parameters.end(), parameter) != m.parameters.end()) {
        directive_error(c, "illegal symbol");
        return;
      }
      m.parameters.push_back(parameter);
      if (c.source.ch == ')') break;
      if (c.source.ch != ',') {
        directive_error(c, "missing token");
        return;
      }
      take_char(c);
    }
    take_char(c);
  }
  while (c.source.ch != 0 && is_blank(c)) take_char(c);
  squeeze_line(c, true);
  c.source.expand_pending = false;
  m.text.assign(c.source.line.data(), static_cast<size_t>(c.source.output_index + 1));
  enter_macro(c, std::move(m));
}

// #line NUMBER ["NAME"]: the next line's number and the file's name.
void line_directive(Compilation& c) {
  SourcePlace& place = line_place(c);
  const std::vector<PpToken> tokens = expanded_rest(c, false);
  const bool named = tokens.size() == 2 && tokens[1].kind == PpToken::kQuoted &&
                     tokens[1].text.size() >= 2 && tokens[1].text[0] == '"';
  int32_t number = 0;
  if (tokens.empty() || tokens[0].kind != PpToken::kNumber || (tokens.size() != 1 && !named) ||
      !evaluate_condition({tokens[0]}, &number) || number < 1) {
    directive_error(c, kInvalidExpression);
    return;
  }
  place.line = number - 1;
  if (named) place.name = unquoted(tokens[1].text);
}

}  // namespace

bool obey_directive(Compilation& c, bool in_comment) {
  if (in_comment && c.options.c_mode) return false;
  const int hash_at = c.source.cursor;
  const bool ifdef = match(c, "#ifdef");
  if (ifdef || match(c, "#ifndef")) {
    ifdef_directive(c, ifdef);
    return true;
  }
  if (match(c, "#else")) {
    else_directive(c);
    return true;
  }
  if (match(c, "#endif")) {
    endif_directive(c);
    return true;
  }
  if (in_comment) return false;
  if (c.source.skip_level == 0 && match(c, "#define")) {
    define_directive(c);
    return true;
  }
  take_char(c);
  const std::string directive = take_name(c);
  if (directive == "ifdef" || directive == "ifndef") {
    ifdef_directive(c, directive == "ifdef");
  } else if (directive == "else") {
    else_directive(c);
  } else if (directive == "endif") {
    endif_directive(c);
  } else if (directive == "if") {
    open_conditional(c, c.source.skip_level == 0 && condition_holds(c));
  } else if (directive == "elif") {
    elif_directive(c);
  } else if (c.source.skip_level != 0) {
    // Every other line of a skipped section is passed over.
  } else if (directive == "define") {
    define_directive(c);
  } else if (directive == "undef") {
    remove_macro(c, significant_name(c, take_name(c)));
  } else if (directive == "error") {
    directive_error(c, ("#error " + squeezed_rest(c)).c_str());
  } else if (directive == "line") {
    line_directive(c);
  } else if (directive == "pragma" || (directive.empty() && c.source.ch == 0)) {
    // No pragma is known; a "#" alone is no directive.
  } else if (directive.compare(0, 7, "include") == 0 || directive.compare(0, 3, "asm") == 0 ||
             directive.compare(0, 6, "endasm") == 0) {
    set_cursor(c, 0);
    set_cursor(c, hash_at);
    return false;
  } else {
    directive_error(c, ("unknown directive #" + directive).c_str());
  }
  return true;
}

}  // namespace vek
