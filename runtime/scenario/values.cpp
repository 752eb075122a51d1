/*
 * Reads numbers and flags from text, writes them back as text, and compares two texts. There are
 * two strengths of number parsing: compare uses the lenient read_number on both sides, while
 * parse_decimal, parse_float and parse_int hold scenario words to a narrower form. The parsers
 * return an empty optional for text they refuse, and leave the error message to the caller.
 */
#include "runtime/scenario/values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace furrow::scenario {

namespace {

// An absolute difference, not a relative one: 3 and 3.00005 are equal, and so are 0 and 0.00005.
constexpr double kTolerance = 1e-4;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

/// A number as a subject may read: also accepts exponents.
std::optional<double> read_number(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars would accept `inf` and `nan`; the first character rules them out, and isfinite
  // below drops `-inf`.
  if (text.empty() || !(is_digit(text[0]) || text[0] == '-' || text[0] == '.')) return {};
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return {};
  return value;
}

// All or nothing, with exactly one space between numbers: `1 2 3` gives three values, while a
// double space or one bad part gives none.
std::vector<double> read_numbers(std::string_view text) {
  std::vector<double> out;
  std::size_t pos = 0;
  // `<=` lets a trailing space produce an empty last part, which is refused; with `<`, `1 ` would
  // read as 1.
  while (pos <= text.size()) {
    const std::size_t space = text.find(' ', pos);
    const std::string_view part =
        text.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
    auto n = read_number(part);
    if (!n) return {};
    out.push_back(*n);
    if (space == std::string_view::npos) break;
    pos = space + 1;
  }
  return out;
}

// `b` must be at least as long as `a`; compare checks the sizes before calling.
bool numbers_equal(const std::vector<double>& a, const std::vector<double>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > kTolerance) return false;
  return true;
}

// `equal` comes from the caller so that the tolerance governs ordering too: 3.00005 > 3 is false
// and 3.00005 >= 3 is true.
template <class T>
bool ordered(Op op, const T& a, const T& b, bool equal) {
  switch (op) {
    case Op::eq:
      return equal;
    case Op::ne:
      return !equal;
    case Op::lt:
      return !equal && a < b;
    case Op::le:
      return equal || a < b;
    case Op::gt:
      return !equal && b < a;
    case Op::ge:
      return equal || b < a;
    case Op::contains:
      break;
  }
  return false;
}

}  // namespace

// Sees only the text, so a caller must rule out quoted words first.
std::optional<Op> parse_op(std::string_view word) {
  if (word == "==") return Op::eq;
  if (word == "!=") return Op::ne;
  if (word == "<") return Op::lt;
  if (word == "<=") return Op::le;
  if (word == ">") return Op::gt;
  if (word == ">=") return Op::ge;
  if (word == "contains") return Op::contains;
  return {};
}

std::string_view op_text(Op op) {
  switch (op) {
    case Op::eq:
      return "==";
    case Op::ne:
      return "!=";
    case Op::lt:
      return "<";
    case Op::le:
      return "<=";
    case Op::gt:
      return ">";
    case Op::ge:
      return ">=";
    case Op::contains:
      return "contains";
  }
  return "?";
}

bool compare(Op op, std::string_view got, std::string_view want) {
  // Comes before any number parsing, so `12` contains `2`; an empty `want` is found in every text.
  if (op == Op::contains) return got.find(want) != std::string_view::npos;
  const std::vector<double> a = read_numbers(got);
  const std::vector<double> b = read_numbers(want);
  if (a.size() == 1 && b.size() == 1) return ordered(op, a[0], b[0], numbers_equal(a, b));
  // Lists of numbers have no order of their own, so `<` on two positions falls through to text, as
  // do lists of different lengths. Text order goes by character: `10` < `9` is false as numbers,
  // but `10a` < `9` is true.
  if (a.size() > 1 && a.size() == b.size() && (op == Op::eq || op == Op::ne))
    return ordered(op, a, b, numbers_equal(a, b));
  return ordered(op, got, want, got == want);
}

std::optional<double> parse_decimal(std::string_view word) {
  std::size_t i = word.starts_with('-') ? 1 : 0;
  bool digits = false, point = false;
  // The scan keeps out `inf` and `nan`, which from_chars accepts even in fixed format. `.5` and
  // `5.` pass; `-` and `.` fail for want of a digit.
  for (std::size_t k = i; k < word.size(); ++k) {
    if (is_digit(word[k])) {
      digits = true;
    } else if (word[k] == '.' && !point) {
      point = true;
    } else {
      return {};
    }
  }
  if (!digits) return {};
  double value = 0;
  auto [ptr, ec] =
      std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || ptr != word.data() + word.size()) return {};
  return value;
}

std::optional<float> parse_float(std::string_view word) {
  const auto value = parse_decimal(word);
  // The range is tested before the cast, since converting a double beyond float's range is
  // undefined.
  if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return {};
  return static_cast<float>(*value);
}

std::optional<int> parse_int(std::string_view word) {
  int value = 0;
  if (word.empty() || word.starts_with('+')) return {};
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Refuses values outside int as well as leftovers: `3.0` stops at the point.
  if (ec != std::errc() || ptr != word.data() + word.size()) return {};
  return value;
}

std::optional<bool> parse_bool(std::string_view word) {
  if (word == "true") return true;
  if (word == "false") return false;
  return {};
}

std::string format_number(float value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return std::to_string(value);
  std::string out(buf, ptr);
  // Only an exact negative zero prints as `-0`; -0.001 keeps its sign.
  if (out == "-0") out = "0";
  return out;
}

std::string format_bool(bool value) {
  return value ? "true" : "false";
}

std::string in_quotes(std::string_view word) {
  return "'" + std::string(word) + "'";
}

}  // namespace furrow::scenario
