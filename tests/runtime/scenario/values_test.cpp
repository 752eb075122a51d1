// How lines split into words and how expectations compare what they read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/scenario/extension.h"
#include "runtime/scenario/values.h"
#include "runtime/scenario/words.h"
#include "tests/runtime/scenario/case_names.h"

namespace furrow::scenario {
namespace {

// One comparison as a script would make it: both sides are text, and holds is the expected answer.
struct Comparison {
  const char* got;
  Op op;
  const char* want;
  bool holds;
};

class Compare : public ::testing::TestWithParam<Comparison> {};

TEST_P(Compare, NumbersAsNumbersTheRestAsText) {
  const Comparison& c = GetParam();
  EXPECT_EQ(compare(c.op, c.got, c.want), c.holds)
      << c.got << ' ' << op_text(c.op) << ' ' << c.want;
}

// Two numbers are equal within 1e-4: 1 and 1.00005 differ by 0.00005, so eq and le hold and lt
// does not, while 1.001 is too far away. Lists such as "1.5 0 -2" are compared number by number.
// If one side is not a number, both are compared as text, and contains looks at text in every
// case, so "12" does not contain "12.0".
INSTANTIATE_TEST_SUITE_P(
    Cases, Compare,
    ::testing::Values(
        Comparison{"1", Op::eq, "1.00005", true},  // within 1e-4
        Comparison{"1", Op::eq, "1.001", false}, Comparison{"32.2", Op::eq, "32.200001", true},
        Comparison{"1", Op::lt, "1.00005", false},  // equal is not less
        Comparison{"1", Op::le, "1.00005", true},
        Comparison{"10", Op::gt, "9", true},  // not "10" < "9" as text
        Comparison{"-3", Op::lt, "2.5", true}, Comparison{"1000", Op::ge, "1000", true},
        Comparison{"0", Op::ne, "-0", false}, Comparison{"1e-05", Op::eq, "0", true},
        Comparison{"1.5 0 -2", Op::eq, "1.50001 0 -2", true},
        Comparison{"1.5 0 -2", Op::ne, "1.5 0 2", true},
        Comparison{"active", Op::eq, "active", true}, Comparison{"abc", Op::lt, "abd", true},
        Comparison{"10", Op::eq, "ten", false}, Comparison{"", Op::eq, "", true},
        Comparison{"first\nsecond line", Op::contains, "second", true},
        Comparison{"12", Op::contains, "12.0", false}),
    [](const ::testing::TestParamInfo<Comparison>& info) {
      // GoogleTest needs a different name for each case, so the name is made from all three parts;
      // got and want alone would repeat for 1 and 1.00005.
      const Comparison& c = info.param;
      return testing::case_name(std::string(c.got) + " " + std::string(op_text(c.op)) + " " +
                                c.want);
    });

TEST(ScenarioNumbers, AreDecimalAsWritten) {
  EXPECT_EQ(parse_decimal("-3"), -3.0);
  EXPECT_EQ(parse_decimal("2.5"), 2.5);
  EXPECT_EQ(parse_decimal(".5"), 0.5);
  // Exponents, a plus sign and a comma are refused, as is trailing text: the whole word has to be
  // a plain decimal.
  for (const char* bad : {"", "-", ".", "1e3", "+1", "1.2.3", "inf", "nan", "0x10", "1,5"})
    EXPECT_EQ(parse_decimal(bad), std::nullopt) << bad;
  EXPECT_EQ(parse_int("-12"), -12);
  // 99999999999 has only digits but does not fit an int, and gives no value rather than a clipped
  // one.
  for (const char* bad : {"1.0", "+1", "99999999999", "1x"})
    EXPECT_EQ(parse_int(bad), std::nullopt) << bad;
  EXPECT_EQ(format_number(32.2f), "32.2");
  // Small values are written out without an exponent, and negative zero loses its sign.
  EXPECT_EQ(format_number(0.00001f), "0.00001");
  EXPECT_EQ(format_number(-0.0f), "0");
}

std::vector<std::string> texts(std::string_view line) {
  std::vector<std::string> out;
  for (const Word& w : split_words(line)) out.push_back(w.text);
  return out;
}

// A # starts a comment only at the beginning of an unquoted word, so tag:dirt#3 stays whole.
// Quotes must enclose the entire word: text touching either quote is an error, as is a missing end
// quote. An empty pair still yields a word.
TEST(ScenarioWords, SplitAtSpacesWithQuotesAndComments) {
  using ::testing::ElementsAre;
  EXPECT_THAT(texts("  expect  scene\t== gameplay  "),
              ElementsAre("expect", "scene", "==", "gameplay"));
  EXPECT_THAT(texts("touch tag:dirt#3 # a comment"), ElementsAre("touch", "tag:dirt#3"));
  EXPECT_THAT(texts("# all comment"), ElementsAre());
  EXPECT_THAT(texts(R"(say "two  words" "" "a \"q\" \\ b" "# kept")"),
              ElementsAre("say", "two  words", "", R"(a "q" \ b)", "# kept"));
  EXPECT_THAT(texts("frames 1\r"), ElementsAre("frames", "1")) << "files written on Windows";
  EXPECT_TRUE(split_words("\"x\"")[0].quoted);
  EXPECT_THROW(split_words("say \"open"), SyntaxError);
  EXPECT_THROW(split_words("say \"a\"b"), SyntaxError);
  EXPECT_THROW(split_words("say a\"b\""), SyntaxError);
}

}  // namespace
}  // namespace furrow::scenario
