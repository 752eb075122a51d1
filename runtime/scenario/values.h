#pragma once
// Values in a scenario: the numbers a line may hold, the text a subject reads as, and how an
// expectation compares the two.

#include <optional>
#include <string>
#include <string_view>

namespace furrow::scenario {

enum class Op { eq, ne, lt, le, gt, ge, contains };

/// `==`, `!=`, `<`, `<=`, `>`, `>=` or `contains`.
std::optional<Op> parse_op(std::string_view word);
std::string_view op_text(Op op);

/// Numbers compare as numbers (within 1e-4), positions `x y z` component by component, the rest
/// as text; `contains` always looks for text.
bool compare(Op op, std::string_view got, std::string_view want);

/// Decimal numbers as written in a scenario: `-3`, `2.5`; no exponent, no sign but `-`.
std::optional<double> parse_decimal(std::string_view word);
/// A decimal that fits a float (the game's numbers); longer runs of digits are not a number.
std::optional<float> parse_float(std::string_view word);
std::optional<int> parse_int(std::string_view word);
/// `true` or `false`.
std::optional<bool> parse_bool(std::string_view word);

/// The shortest decimal text that reads back as `value` ("32.2", "0.01", "3").
std::string format_number(float value);
std::string format_bool(bool value);

/// 'word', as messages show a word from the scenario.
std::string in_quotes(std::string_view word);

}  // namespace furrow::scenario
