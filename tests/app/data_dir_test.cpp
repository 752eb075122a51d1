// Where the game keeps its data: the player's folder by the XDG rule, and a scenario's own
// temporary folder.

#include "app/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace furrow::app {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope (unset when `value` is null), then puts it back.
class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Env() {
    if (was_) {
      ::setenv(name_, was_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

TEST(DataDir, PlayersFolderFollowsTheXdgRule) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;  // null: no folder
  };
  const Case cases[] = {
      {"/data/share", "/home/ann", "/data/share/furrow"},
      {nullptr, "/home/ann", "/home/ann/.local/share/furrow"},
      {"", "/home/ann", "/home/ann/.local/share/furrow"},
      // Relative: it would be a different folder from every working directory.
      {"share", "/home/ann", "/home/ann/.local/share/furrow"},
      {"./share", "/home/ann", "/home/ann/.local/share/furrow"},
      {"share", nullptr, nullptr},
      {nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)"));
    const Env xdg("XDG_DATA_HOME", c.xdg);
    const Env home("HOME", c.home);
    std::string error;
    const auto dir = default_data_dir(error);
    if (c.expected) {
      ASSERT_TRUE(dir.has_value()) << error;
      EXPECT_EQ(*dir, fs::path(c.expected));
    } else {
      EXPECT_FALSE(dir.has_value());
      EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    }
  }
}

TEST(DataDir, ScenarioFolderIsNewEmptyWritableAndGoneAfterwards) {
  std::string error;
  fs::path kept;
  {
    auto dir = TempDataDir::create(error);
    ASSERT_TRUE(dir.has_value()) << error;
    kept = dir->path();
    EXPECT_TRUE(fs::is_empty(kept));
    EXPECT_EQ(::access(kept.c_str(), W_OK), 0);
    std::ofstream(kept / "prefs.sqlite3") << "progress";
    // A second run has a folder of its own.
    auto other = TempDataDir::create(error);
    ASSERT_TRUE(other.has_value()) << error;
    EXPECT_NE(other->path(), kept);
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(DataDir, ScenarioFolderThatCannotBeMadeSaysWhy) {
  const Env tmp("TMPDIR", "/nonexistent/furrow-tmp");
  std::string error;
  EXPECT_FALSE(TempDataDir::create(error).has_value());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace furrow::app
