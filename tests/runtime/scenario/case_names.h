#pragma once
// Readable names for tables of cases, so that a failing case is found by its line
// (`Lines/ParseErrors.ReportFileAndLineBeforeAnyFrame/frames_1_5`) rather than by a dump of its
// bytes.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace furrow::testing {

/// A test name from a case's text: letters and digits kept, comparison signs and minus signs
/// spelt out (`>=` is `ge`), every other run of characters one `_`.
inline std::string case_name(std::string_view text) {
  std::string name;
  const auto word = [&name](std::string_view w) {
    if (!name.empty() && name.back() != '_') name += '_';
    name += w;
    name += '_';
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
      ++i;
      continue;
    }
    std::string_view rest = text.substr(i);
    std::size_t taken = 1;
    if (rest.starts_with("==") || rest.starts_with("!=") || rest.starts_with("<=") ||
        rest.starts_with(">=")) {
      word(rest[0] == '=' ? "eq" : rest[0] == '!' ? "ne" : rest[0] == '<' ? "le" : "ge");
      taken = 2;
    } else if (c == '=') {
      word("eq");
    } else if (c == '<') {
      word("lt");
    } else if (c == '>') {
      word("gt");
    } else if (c == '-') {
      if (!name.empty() && name.back() != '_') name += '_';
      name += "minus";
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
    i += taken;
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "empty" : name;
}

/// The name generator of a table whose cases carry their text in `Field`:
/// `INSTANTIATE_TEST_SUITE_P(Lines, ParseErrors, Values(...), NamedBy<&BadLine::line>())`.
template <auto Field>
struct NamedBy {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return case_name(info.param.*Field);
  }
};

}  // namespace furrow::testing
