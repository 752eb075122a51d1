#include "runtime/looks/picture_cache.h"

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace furrow::looks {

namespace {

// A kept picture's file: the magic line, the key's length (4 bytes) and the key (the build and
// the inputs), the pixels' length (8 bytes) and the pixels, then a check over all of it before
// (8 bytes). Numbers little-endian.
constexpr std::string_view kMagic = "furrow picture 1\n";

/// FNV-1a over eight bytes at a time: a few milliseconds for the whole atlas.
std::uint64_t check(const std::uint8_t* p, std::size_t n) {
  std::uint64_t h = 1469598103934665603ull;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * 1099511628211ull;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h ^ (h >> 29);
}

void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint64_t take(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

bool plain_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace

PictureCache::PictureCache(std::filesystem::path folder, std::string build)
    : folder_(std::move(folder)), build_(std::move(build)) {}

std::filesystem::path PictureCache::file(std::string_view name) const {
  if (folder_.empty() || !plain_name(name)) return {};
  return folder_ / (std::string(name) + ".picture");
}

std::optional<std::vector<std::uint8_t>> PictureCache::load(std::string_view name,
                                                            std::string_view inputs,
                                                            std::size_t bytes) const {
  const std::filesystem::path path = file(name);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string key = build_ + '\n' + std::string(inputs);
  const std::size_t whole = kMagic.size() + 4 + key.size() + 8 + bytes + 8;
  std::vector<std::uint8_t> data(whole + 1);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // Exactly as long as this build's picture would be: shorter is cut, longer is not ours.
  if (static_cast<std::size_t>(in.gcount()) != whole) return std::nullopt;
  const std::uint8_t* p = data.data();
  if (std::memcmp(p, kMagic.data(), kMagic.size()) != 0) return std::nullopt;
  p += kMagic.size();
  if (take(p, 4) != key.size() || std::memcmp(p + 4, key.data(), key.size()) != 0)
    return std::nullopt;
  p += 4 + key.size();
  if (take(p, 8) != bytes) return std::nullopt;
  p += 8;
  if (take(p + bytes, 8) != check(data.data(), whole - 8)) return std::nullopt;
  return std::vector<std::uint8_t>(p, p + bytes);
}

bool PictureCache::store(std::string_view name, std::string_view inputs,
                         const std::vector<std::uint8_t>& pixels) const {
  const std::filesystem::path path = file(name);
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return false;
  const std::string key = build_ + '\n' + std::string(inputs);
  std::vector<std::uint8_t> data(kMagic.begin(), kMagic.end());
  put(data, key.size(), 4);
  data.insert(data.end(), key.begin(), key.end());
  put(data, pixels.size(), 8);
  data.insert(data.end(), pixels.begin(), pixels.end());
  put(data, check(data.data(), data.size()), 8);
  // Another start of the game may be writing the same picture: each writes a file of its own.
  std::filesystem::path aside = path;
  aside += ".new-" + std::to_string(::getpid());
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(aside, ec);
      return false;
    }
  }
  std::filesystem::rename(aside, path, ec);
  if (!ec) return true;
  std::filesystem::remove(aside, ec);
  return false;
}

std::vector<std::uint8_t> PictureCache::get(
    std::string_view name, std::string_view inputs, std::size_t bytes,
    const std::function<std::vector<std::uint8_t>()>& make) const {
  if (auto kept = load(name, inputs, bytes)) return std::move(*kept);
  std::vector<std::uint8_t> made = make();
  if (made.size() == bytes) store(name, inputs, made);
  return made;
}

}  // namespace furrow::looks
