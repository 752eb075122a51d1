// Screenshots are written a row at a time: what a PNG reader gets back is the picture given,
// byte for byte, whether it compresses well (flat colour, long repeats reaching back across
// rows) or not at all (noise), at sizes from a single pixel up to a window's frame.

#include "runtime/render/png_stream.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace furrow::render {
namespace {

enum class Fill { flat, gradient, stripes, noise };

struct Case {
  const char* name;
  int width, height;
  Fill fill;
};

std::vector<std::uint8_t> picture(const Case& c) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4);
  std::mt19937 random(7);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      for (int k = 0; k < 4; ++k) {
        std::uint8_t& v = rgba[(static_cast<std::size_t>(y) * c.width + x) * 4 + k];
        switch (c.fill) {
          case Fill::flat:
            v = static_cast<std::uint8_t>(40 + 50 * k);
            break;
          case Fill::gradient:
            v = static_cast<std::uint8_t>(x * (k + 1) + y * 3);
            break;
          case Fill::stripes:
            v = static_cast<std::uint8_t>((x / 7 + y / 5) % 3 * 100 + k);
            break;
          case Fill::noise:
            v = static_cast<std::uint8_t>(random());
            break;
        }
      }
  return rgba;
}

class PngStreamRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(PngStreamRoundTrip, ReadsBackAsGiven) {
  const Case& c = GetParam();
  const std::vector<std::uint8_t> rgba = picture(c);
  // Named for this process too: other checkouts' suites run the same test at the same time.
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("png_stream_" + std::string(c.name) + "_" + std::to_string(getpid()) + ".png"))
          .string();
  PngStream png;
  ASSERT_TRUE(png.open(path, c.width, c.height));
  for (int y = 0; y < c.height; ++y) png.add_row(&rgba[static_cast<std::size_t>(y) * c.width * 4]);
  ASSERT_TRUE(png.close());
  int w = 0, h = 0, channels = 0;
  stbi_uc* back = stbi_load(path.c_str(), &w, &h, &channels, 4);
  std::filesystem::remove(path);
  ASSERT_NE(back, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, c.width);
  EXPECT_EQ(h, c.height);
  EXPECT_EQ(channels, 4);
  const bool same = std::equal(rgba.begin(), rgba.end(), back);
  stbi_image_free(back);
  EXPECT_TRUE(same);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngStreamRoundTrip,
                         ::testing::Values(Case{"one_pixel", 1, 1, Fill::noise},
                                           Case{"flat_frame", 1280, 720, Fill::flat},
                                           Case{"gradient", 300, 200, Fill::gradient},
                                           Case{"stripes", 640, 360, Fill::stripes},
                                           Case{"noise", 257, 129, Fill::noise}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngStream, RowsMissingOrAnUnwritablePathFail) {
  PngStream unwritable;
  EXPECT_FALSE(unwritable.open("/nonexistent-folder/picture.png", 4, 4));
  const std::string path =
      (std::filesystem::temp_directory_path() / "png_stream_short.png").string();
  PngStream short_of_rows;
  ASSERT_TRUE(short_of_rows.open(path, 4, 4));
  const std::uint8_t row[16] = {};
  short_of_rows.add_row(row);
  EXPECT_FALSE(short_of_rows.close());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace furrow::render
