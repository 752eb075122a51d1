// Generated pictures kept between starts: the next start reads what the first drew, and a kept
// file that is damaged, cut short or of another build is never trusted: the picture is drawn
// afresh and kept anew.

#include "runtime/looks/picture_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/looks/textures.h"
#include "runtime/ui/sprite_atlas.h"

namespace furrow::looks {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, named after the running test, so tests run side by side
// never share kept files. It is removed before as well as after, since a run that crashed may have
// left one behind. Nothing here makes the folder, so the cache has to do that on its first store.
struct PictureCacheTest : ::testing::Test {
  fs::path folder =
      fs::path(::testing::TempDir()) /
      ("pictures-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override { fs::remove_all(folder); }
  void TearDown() override { fs::remove_all(folder); }

  // Goes through the stream buffer, which unlike formatted reading skips no whitespace bytes. A
  // file that cannot be opened gives an empty vector, not an error.
  std::vector<std::uint8_t> bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before the cache next reads it.
  void write(const fs::path& p, const std::vector<std::uint8_t>& data) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
  }
};

const std::vector<std::uint8_t> kPicture = {1, 2, 3, 4, 5, 6, 7, 8, 250, 251, 252, 253};

TEST_F(PictureCacheTest, TheNextStartReadsWhatTheFirstDrew) {
  int drawn = 0;
  const auto draw = [&] {
    ++drawn;
    return kPicture;
  };
  // Each call builds a new PictureCache, so only the files in the folder can carry the picture
  // from one to the next. The first call draws and the second must not, which leaves the count at
  // 1.
  EXPECT_EQ(PictureCache(folder, "build 1").get("sky", "size 2", kPicture.size(), draw), kPicture);
  EXPECT_EQ(PictureCache(folder, "build 1").get("sky", "size 2", kPicture.size(), draw), kPicture);
  EXPECT_EQ(drawn, 1);
  // Another build, or other inputs, draw their own.
  EXPECT_EQ(PictureCache(folder, "build 2").get("sky", "size 2", kPicture.size(), draw), kPicture);
  EXPECT_EQ(PictureCache(folder, "build 2").get("sky", "size 3", kPicture.size(), draw), kPicture);
  EXPECT_EQ(drawn, 3);
  // Keeping nothing, every start draws.
  EXPECT_EQ(PictureCache().get("sky", "size 2", kPicture.size(), draw), kPicture);
  EXPECT_EQ(drawn, 4);
}

TEST_F(PictureCacheTest, AFileDamagedCutOrNotOursIsPassedOverAndKeptAnew) {
  const PictureCache cache(folder, "build 1");
  ASSERT_TRUE(cache.store("sky", "size 2", kPicture));
  const fs::path file = cache.file("sky");
  const std::vector<std::uint8_t> good = bytes_of(file);
  ASSERT_GT(good.size(), kPicture.size());
  struct Damage {
    const char* what;
    std::function<std::vector<std::uint8_t>()> make;
  };
  // XOR with a set bit changes the byte whatever its value, and the length stays the same, so only
  // the contents can give the damage away.
  const auto flipped = [&](std::size_t at) {
    std::vector<std::uint8_t> d = good;
    d[at] ^= 0x10;
    return d;
  };
  const Damage damages[] = {
      {"a pixel flipped", [&] { return flipped(good.size() - 8 - 3); }},
      {"the check flipped", [&] { return flipped(good.size() - 1); }},
      {"the build's name flipped", [&] { return flipped(22); }},
      {"the magic flipped", [&] { return flipped(0); }},
      {"cut short", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 5); }},
      {"one byte more",
       [&] {
         // Each damage starts from a copy of the good bytes, so the cases do not build on one
         // another. Here the original bytes are whole and only the length is wrong.
         std::vector<std::uint8_t> d = good;
         d.push_back(0);
         return d;
       }},
      {"empty", [] { return std::vector<std::uint8_t>{}; }},
      {"some other file",
       [] {
         const std::string text = "not a picture at all\n";
         return std::vector<std::uint8_t>(text.begin(), text.end());
       }},
  };
  for (const Damage& damage : damages) {
    write(file, damage.make());
    // load() has to be tried before get(), because get() writes a good file over the damaged one.
    EXPECT_FALSE(cache.load("sky", "size 2", kPicture.size()).has_value()) << damage.what;
    int drawn = 0;
    EXPECT_EQ(cache.get("sky", "size 2", kPicture.size(),
                        [&] {
                          ++drawn;
                          return kPicture;
                        }),
              kPicture)
        << damage.what;
    EXPECT_EQ(drawn, 1) << damage.what;
    // Comparing the whole file also requires that keeping the same picture twice writes the same
    // bytes.
    EXPECT_EQ(bytes_of(file), good) << damage.what << ": kept anew";
  }
  // A file of the right build but another size is not this picture.
  EXPECT_FALSE(cache.load("sky", "size 2", kPicture.size() + 4).has_value());
  // A folder that cannot be made still gives the picture.
  write(folder.parent_path() / "a-file", {1});
  // A plain file stands where the parent folder should be, so the folder cannot be made whatever
  // rights the test runs with.
  const PictureCache nowhere(folder.parent_path() / "a-file" / "pictures", "build 1");
  EXPECT_FALSE(nowhere.store("sky", "size 2", kPicture));
  EXPECT_EQ(nowhere.get("sky", "size 2", kPicture.size(), [] { return kPicture; }), kPicture);
  // This file lies beside the test's folder, not in it, so TearDown() would leave it behind.
  fs::remove(folder.parent_path() / "a-file");
}

TEST_F(PictureCacheTest, TheGroundsTexturesAndTheSpriteAtlasComeFromTheKeptCopy) {
  const PictureCache cache(folder, "build 1");
  const TextureImage drawn = make_texture(Texture::grass);
  EXPECT_EQ(make_texture(Texture::grass, cache).rgba, drawn.rgba) << "drawn and kept";
  // What is kept is what a later start shows: a kept picture changed in place shows changed.
  std::vector<std::uint8_t> marked = drawn.rgba;
  marked[0] ^= 0xff;
  // The name and inputs must be the very ones make_texture() asks for. With others it would return
  // the drawn grass, and the next check would fail.
  ASSERT_TRUE(cache.store("texture-grass", "size 256", marked));
  EXPECT_EQ(make_texture(Texture::grass, cache).rgba, marked);
  EXPECT_EQ(make_texture(Texture::soil, cache).rgba, make_texture(Texture::soil).rgba);

  const ui::SpriteAtlas fresh;
  // The first atlas finds nothing kept under its name and draws, and the one built after it reads
  // that copy. Both must match an atlas made with no cache.
  EXPECT_EQ(ui::SpriteAtlas(cache).pixels(), fresh.pixels());
  const ui::SpriteAtlas kept(cache);
  EXPECT_EQ(kept.pixels(), fresh.pixels());
  const ui::SpriteFrame* a = kept.find("coin");
  const ui::SpriteFrame* b = fresh.find("coin");
  // The frames are compared too, since right pixels with wrong frame bounds would still draw
  // sprites wrongly.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->ink_x0, b->ink_x0);
  EXPECT_EQ(a->ink_y1, b->ink_y1);
  EXPECT_EQ(a->opaque, b->opaque);
}

}  // namespace
}  // namespace furrow::looks
