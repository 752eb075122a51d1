/*
 * Cuts a line into words and turns each word into a checked value. Range checks sit on top of the
 * plain number reader, so they only ever compare finite values. Failures leave as a thrown
 * LayoutFault whose text quotes or names the offending input.
 */
#include "scenes/gameplay/layout_words.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace furrow::scenes::layout_words {

// The words are views into the text behind `line`, which must outlive them. A blank line gives an
// empty list, and a trailing '\r' is dropped like a space.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // Without this, blanks at the end of the line would add an empty last word.
    if (i >= line.size()) break;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string quoted(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

float number(std::string_view word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character it can't use, so "12m" is caught by the end check; it
  // also reads "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    throw LayoutFault{quoted(word) + " is not a number"};
  return value;
}

int whole_number(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // "3.5" stops at the dot and fails here, as does a value too big for int.
  if (ec != std::errc() || end != word.data() + word.size())
    throw LayoutFault{quoted(word) + " is not a whole number"};
  return value;
}

std::string metres(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

float positive(std::string_view word, const char* what) {
  const float value = number(word);
  if (value <= 0)
    throw LayoutFault{std::string(what) + " must be above 0, got " + std::string(word)};
  return value;
}

/// A number from `lo` to `hi`.
float bounded(std::string_view word, float lo, float hi, const char* what) {
  const float value = number(word);
  if (value < lo || value > hi)
    throw LayoutFault{std::string(what) + " must be from " + metres(lo) + " to " + metres(hi) +
                      ", got " + std::string(word)};
  return value;
}

/// A position on the farm.
float coordinate(std::string_view word) {
  const float value = number(word);
  if (std::abs(value) > kFarmReach)
    throw LayoutFault{quoted(word) + " is off the farm; positions lie within " +
                      metres(kFarmReach) + " m of 0 0"};
  return value;
}

/// Whether something spanning `lo` to `hi` on one axis stays on the farm.
void within_farm(double lo, double hi, const char* what) {
  // When both edges are off, the low one is reported: -1010 to 1020 gives -1010.
  if (lo < -kFarmReach || hi > kFarmReach)
    throw LayoutFault{std::string(what) + " reaches " + metres(lo < -kFarmReach ? lo : hi) +
                      " m, off the farm; everything lies within " + metres(kFarmReach) +
                      " m of 0 0"};
}

void expect_args(const std::vector<std::string_view>& w, std::size_t count, const char* usage) {
  // `w` must hold at least its first word, since the size is unsigned; four words count as three
  // values.
  if (w.size() - 1 != count)
    throw LayoutFault{std::string(w[0]) + " takes " + std::to_string(count) + " values (" + usage +
                      "), got " + std::to_string(w.size() - 1)};
}

}  // namespace furrow::scenes::layout_words
