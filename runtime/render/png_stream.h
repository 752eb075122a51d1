#pragma once
// A PNG file written row by row and compressed as the rows come, so that saving a screenshot
// holds a few rows and a 32 KB window rather than whole copies of the frame (a 1280x720 frame is
// 3.7 MB a copy). Each row gets the PNG filter that suits it best; the rows are deflated with
// the fixed Huffman codes over a greedy LZ77 search.

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace furrow::render {

class PngStream {
 public:
  /// Starts `path` as a `width` x `height` 8-bit RGBA picture; false if it cannot be opened.
  bool open(const std::string& path, int width, int height);
  /// The next row from the top: width x 4 bytes.
  void add_row(const std::uint8_t* rgba);
  /// Writes what is left; false if any of the file could not be written or rows are missing.
  bool close();

 private:
  void filter(const std::uint8_t* row);
  void deflate(bool final);
  void literal(int byte);
  void match(int length, int distance);
  void bits(std::uint32_t value, int count);
  void huffman(int symbol);
  void chunk(const char* type, const std::uint8_t* data, std::size_t size);
  void flush_idat(bool all);

  std::ofstream out_;
  int width_ = 0, height_ = 0, rows_ = 0;
  // The last row as given, and the best filtering of this one and the one being tried.
  std::vector<std::uint8_t> previous_, filtered_, trial_;
  // Uncompressed bytes: the last 32 KB already deflated and those still waiting, starting at
  // stream position base_; head_ and chain_ hold stream positions + 1 (0 for none).
  std::vector<std::uint8_t> window_;
  std::uint64_t base_ = 0, done_ = 0;
  std::vector<std::uint32_t> head_, chain_;
  std::uint32_t adler_a_ = 1, adler_b_ = 0;
  std::uint64_t bit_buffer_ = 0;
  int bit_count_ = 0;
  std::vector<std::uint8_t> idat_;
};

}  // namespace furrow::render
