#pragma once
// The words of a level layout line read as values: numbers, whole numbers, positions on the
// farm, names from a table, each checked as it is read. A value that does not fit throws a
// LayoutFault with the reason, which the reader reports at the line's FILE:LINE.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace furrow::scenes::layout_words {

/// Every position, and every edge of a zone, block or field, lies this far from the parking
/// place or nearer, on both axes.
inline constexpr float kFarmReach = 1000;

struct LayoutFault {
  std::string text;
};

std::vector<std::string_view> split_words(std::string_view line);
std::string quoted(std::string_view word);
/// `value` as the file would write it: 1010, 0.5.
std::string metres(double value);

float number(std::string_view word);
int whole_number(std::string_view word);
float positive(std::string_view word, const char* what);
/// A number from `lo` to `hi`.
float bounded(std::string_view word, float lo, float hi, const char* what);
/// A position on the farm.
float coordinate(std::string_view word);
/// Whether something spanning `lo` to `hi` on one axis stays on the farm.
void within_farm(double lo, double hi, const char* what);
/// That the line `w` (its word first) has `count` values; `usage` names them.
void expect_args(const std::vector<std::string_view>& w, std::size_t count, const char* usage);

template <class E>
struct Named {
  std::string_view name;
  E value;
};

/// "a, b or c" of the names of `table`.
template <class E, std::size_t N>
std::string names_of(const Named<E> (&table)[N]) {
  std::string names;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) names += i + 1 == N ? " or " : ", ";
    names += table[i].name;
  }
  return names;
}

/// One of the names of `table`.
template <class E, std::size_t N>
E pick(std::string_view word, const Named<E> (&table)[N], const char* what) {
  for (const Named<E>& n : table)
    if (n.name == word) return n.value;
  throw LayoutFault{"unknown " + std::string(what) + " " + quoted(word) + "; expected " +
                    names_of(table)};
}

}  // namespace furrow::scenes::layout_words
