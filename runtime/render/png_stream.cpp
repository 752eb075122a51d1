/*
 * Encodes RGBA rows into a PNG file as they arrive. Calls must run open, add_row once per row from
 * the top, then close. Each row is filtered against the raw row before it, appended to window_ and
 * added to the Adler-32 sums; deflate then turns what it can into literals and matches, whose
 * codes pass through bits into idat_ and leave through flush_idat as chunks. The last bytes of a
 * row usually wait in window_ for later rows, and close forces them out before writing the
 * stream's ending.
 */
#include "runtime/render/png_stream.h"

#include <algorithm>
#include <cstdlib>

namespace furrow::render {

namespace {

constexpr std::uint64_t kWindow = 32768;
constexpr int kMinMatch = 3, kMaxMatch = 258;
// Candidates tried per position: beyond a few dozen a screenshot gets barely smaller.
constexpr int kChainSteps = 32;
constexpr int kHashBits = 16;
// IDAT chunks are written as they fill to this size.
constexpr std::size_t kChunkBytes = 65536;

constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Mirrors the low `length` bits, so 110 becomes 011: bits sends the lowest bit first, while
// Huffman codes must start with their highest.
std::uint32_t reversed(std::uint32_t code, int length) {
  std::uint32_t r = 0;
  for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
  return r;
}

// Takes and returns the running value without the customary inversions, so that chunk can feed the
// type and the data in two calls and invert once at the end.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// PNG integers and the zlib checksum are stored with the highest byte first, whatever the
// processor's own order.
void put32(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v >> 24);
  at[1] = static_cast<std::uint8_t>(v >> 16);
  at[2] = static_cast<std::uint8_t>(v >> 8);
  at[3] = static_cast<std::uint8_t>(v);
}

// Picks whichever of left, above and upper left is closest to a + b - c, ties going in that order.
// With 10, 20 and 12 the estimate is 18, the gaps are 8, 2 and 6, and the result is 20.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

bool PngStream::open(const std::string& path, int width, int height) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_ || width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // The row above the first one counts as zeros, as the PNG filters require.
  previous_.assign(row, 0);
  filtered_.resize(row + 1);
  trial_.resize(row + 1);
  head_.assign(std::size_t{1} << kHashBits, 0);
  chain_.assign(kWindow, 0);
  static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out_.write(reinterpret_cast<const char*>(signature), sizeof signature);
  std::uint8_t header[13] = {};
  put32(header, static_cast<std::uint32_t>(width));
  put32(header + 4, static_cast<std::uint32_t>(height));
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  chunk("IHDR", header, sizeof header);
  // The zlib header (deflate, 32 KB window, no dictionary), then one block of fixed codes that
  // runs to the end.
  idat_ = {0x78, 0x01};
  // One bit marks the block as the last, then two bits give type 1, the fixed codes.
  bits(1, 1);
  bits(1, 2);
  return static_cast<bool>(out_);
}

void PngStream::add_row(const std::uint8_t* rgba) {
  if (rows_ >= height_) {
    // Surplus rows are counted but not stored, so that close finds the count wrong and returns
    // false.
    ++rows_;
    return;
  }
  filter(rgba);
  window_.insert(window_.end(), filtered_.begin(), filtered_.end());
  // Adler-32 of the uncompressed stream, reduced often enough that it never overflows.
  for (std::size_t i = 0; i < filtered_.size(); i += 5552) {
    // 5552 is the longest run of 255s that keeps both sums within 32 bits when they start below
    // 65521.
    const std::size_t end = std::min(filtered_.size(), i + 5552);
    for (std::size_t k = i; k < end; ++k) {
      adler_a_ += filtered_[k];
      adler_b_ += adler_a_;
    }
    adler_a_ %= 65521;
    adler_b_ %= 65521;
  }
  // Kept unfiltered, because filters predict from original bytes, and only after filter has used
  // the older row.
  previous_.assign(rgba, rgba + previous_.size());
  ++rows_;
  deflate(false);
}

void PngStream::filter(const std::uint8_t* row) {
  // Each of the five filters in turn; the one whose bytes, read as signed, sum smallest tends
  // to compress best.
  const std::size_t n = previous_.size();
  long best_sum = -1;
  for (int type = 0; type < 5; ++type) {
    trial_[0] = static_cast<std::uint8_t>(type);
    long sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // Left, above and upper left are the same channel of neighbouring pixels, hence the step of
      // 4 bytes; the first pixel has zeros to its left.
      const int a = i >= 4 ? row[i - 4] : 0, b = previous_[i], c = i >= 4 ? previous_[i - 4] : 0;
      int predicted = 0;
      switch (type) {
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = paeth(a, b, c);
          break;
        default:
          break;
      }
      const auto v = static_cast<std::uint8_t>(row[i] - predicted);
      trial_[i + 1] = v;
      // A residue of 250 reads as -6 and costs 6, since small steps down are as cheap as small
      // steps up.
      sum += std::abs(static_cast<int>(static_cast<std::int8_t>(v)));
    }
    if (best_sum < 0 || sum < best_sum) {
      best_sum = sum;
      // The swap keeps the best row without copying and leaves the loser as scratch. Type 0 is
      // always taken first, so nothing of the previous row survives.
      filtered_.swap(trial_);
    }
  }
}

// Greedy LZ77 from done_ onwards. Positions count from the start of the stream and stay valid when
// the front of window_ is dropped; only `at` subtracts base_.
void PngStream::deflate(bool final) {
  const std::uint64_t end = base_ + window_.size();
  const auto at = [this](std::uint64_t p) { return window_[p - base_]; };
  const auto hash = [&](std::uint64_t p) {
    const std::uint32_t v =
        (std::uint32_t{at(p)} << 16) | (std::uint32_t{at(p + 1)} << 8) | at(p + 2);
    // Different triples may share a hash; the byte comparison below sorts them out.
    return (v * 2654435761u) >> (32 - kHashBits);
  };
  const auto insert = [&](std::uint64_t p) {
    if (p + kMinMatch > end) return;
    const std::uint32_t h = hash(p);
    // Puts p at the head of its hash's list. A slot is reused 32768 positions later, just when its
    // old owner falls out of reach.
    chain_[p % kWindow] = head_[h];
    head_[h] = static_cast<std::uint32_t>(p + 1);
  };
  std::uint64_t p = done_;
  // Short of the end, a match could run on into rows not yet given: wait for them.
  while (final ? p < end : p + kMaxMatch <= end) {
    int best = 0;
    std::uint64_t best_from = 0;
    if (p + kMinMatch <= end) {
      const int most = static_cast<int>(std::min<std::uint64_t>(kMaxMatch, end - p));
      std::uint32_t candidate = head_[hash(p)];
      for (int step = 0; candidate && step < kChainSteps; ++step) {
        const std::uint64_t from = candidate - 1;
        // Lists run from newest to oldest, so the first candidate too far back ends the search.
        if (from >= p || p - from > kWindow) break;
        // The source may overlap the bytes being coded: after one literal, a run of equal bytes
        // becomes a match at distance 1.
        int length = 0;
        while (length < most && at(from + length) == at(p + length)) ++length;
        // Only a longer match replaces the best, so equal lengths keep the nearest source, whose
        // distance needs no more extra bits.
        if (length > best) {
          best = length;
          best_from = from;
          if (length == most) break;
        }
        const std::uint32_t next = chain_[from % kWindow];
        if (next == 0 || next - 1 >= from) break;
        candidate = next;
      }
    }
    if (best >= kMinMatch) {
      match(best, static_cast<int>(p - best_from));
      // Positions inside the match are indexed too, so that later matches can start there.
      for (int i = 0; i < best; ++i) insert(p + i);
      p += static_cast<std::uint64_t>(best);
    } else {
      literal(at(p));
      insert(p);
      ++p;
    }
  }
  done_ = p;
  // Keep the last 32 KB that matches may reach back into.
  if (done_ - base_ > 2 * kWindow) {
    // Waiting for more than 64 KB means each move of the window's tail pays for over 32 KB of
    // progress.
    const std::uint64_t drop = done_ - base_ - kWindow;
    window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(drop));
    base_ += drop;
  }
  flush_idat(false);
}

void PngStream::literal(int byte) {
  huffman(byte);
}

// Sends the largest base that fits, then the remainder as extra bits. Length 20 gives symbol 269
// and 1 in two bits; distance 100 gives code 13 and 3 in five bits. Searching from the top gives
// 258 its own code.
void PngStream::match(int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  huffman(257 + l);
  bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistanceBase[d] > distance) --d;
  bits(reversed(static_cast<std::uint32_t>(d), 5), 5);
  bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

void PngStream::huffman(int symbol) {
  // The fixed codes: literals 0-143 in 8 bits, 144-255 in 9, symbols 256-279 in 7, 280-287 in
  // 8; Huffman codes go out from their top bit.
  std::uint32_t code;
  int length;
  if (symbol <= 143) {
    code = 0x30 + symbol, length = 8;
  } else if (symbol <= 255) {
    code = 0x190 + (symbol - 144), length = 9;
  } else if (symbol <= 279) {
    code = symbol - 256, length = 7;
  } else {
    code = 0xC0 + (symbol - 280), length = 8;
  }
  bits(reversed(code, length), length);
}

// `value` must have no bits set above `count`. Fewer than 8 bits stay pending between calls.
void PngStream::bits(std::uint32_t value, int count) {
  bit_buffer_ |= std::uint64_t{value} << bit_count_;
  bit_count_ += count;
  while (bit_count_ >= 8) {
    idat_.push_back(static_cast<std::uint8_t>(bit_buffer_));
    bit_buffer_ >>= 8;
    bit_count_ -= 8;
  }
}

// The length field counts the data alone, while the CRC covers type and data.
void PngStream::chunk(const char* type, const std::uint8_t* data, std::size_t size) {
  std::uint8_t head[8];
  put32(head, static_cast<std::uint32_t>(size));
  std::copy(type, type + 4, head + 4);
  std::uint32_t crc = crc32(0xFFFFFFFFu, head + 4, 4);
  crc = crc32(crc, data, size) ^ 0xFFFFFFFFu;
  std::uint8_t tail[4];
  put32(tail, crc);
  out_.write(reinterpret_cast<const char*>(head), 8);
  out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out_.write(reinterpret_cast<const char*>(tail), 4);
}

void PngStream::flush_idat(bool all) {
  // Tested once per deflate call, so a chunk can exceed 64 KB; readers join consecutive IDAT
  // chunks into one stream.
  if (idat_.size() >= kChunkBytes || (all && !idat_.empty())) {
    chunk("IDAT", idat_.data(), idat_.size());
    idat_.clear();
  }
}

bool PngStream::close() {
  if (!out_.is_open()) return false;
  const bool complete = rows_ == height_;
  if (complete) {
    deflate(true);
    // Symbol 256 ends the block.
    huffman(256);
    // The checksum must start on a whole byte: 3 pending bits get 5 zeros, none get none. It can
    // then be appended to idat_ directly.
    bits(0, (8 - bit_count_) % 8);
    const std::size_t at = idat_.size();
    idat_.resize(at + 4);
    put32(idat_.data() + at, (adler_b_ << 16) | adler_a_);
    flush_idat(true);
    chunk("IEND", nullptr, 0);
  }
  out_.close();
  return complete && !out_.fail();
}

}  // namespace furrow::render
