#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "script_keys.h"
#include "support/machine.h"

namespace kx {
namespace {

using test::ParseScriptKeys;
using test::ScriptedKey;

// The key waits of each scene: WaitForKey, Marquee, BlinkIt and ScrollMessage take one key
// each; each of scene 14's three windows takes its scrolling keys and the Esc that ends it.
constexpr int kKeyWaits[kSceneCount] = {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 0, 3, 2, 1, 1, 1, 1};

std::vector<ScriptedKey> SceneKeys(int scene) {
  const auto keys = ParseScriptKeys(AutoplayScript()[static_cast<std::size_t>(scene - 1)]);
  return keys ? *keys : std::vector<ScriptedKey>{};
}

TEST(AutoplayScript, HasOneEntryOfWellFormedTokensPerScene) {
  ASSERT_EQ(AutoplayScript().size(), static_cast<std::size_t>(kSceneCount));
  for (int scene = 1; scene <= kSceneCount; ++scene) {
    EXPECT_TRUE(ParseScriptKeys(AutoplayScript()[static_cast<std::size_t>(scene - 1)]))
        << "scene " << scene;
  }
}

TEST(AutoplayScript, GivesEveryKeyWaitOneKeyAfterAboutThreeSeconds) {
  for (int scene = 1; scene <= kSceneCount; ++scene) {
    if (scene == 14) continue;
    const auto keys = SceneKeys(scene);
    EXPECT_EQ(static_cast<int>(keys.size()), kKeyWaits[scene - 1]) << "scene " << scene;
    for (const ScriptedKey& key : keys) {
      EXPECT_TRUE(key.key.buffered) << "scene " << scene << ": " << key.name;
      EXPECT_NEAR(key.wait, 3.0, 0.5) << "scene " << scene;
    }
  }
}

TEST(AutoplayScript, ScrollsEachTextWindowBeforeLeavingItWithEsc) {
  const auto keys = SceneKeys(14);
  const std::vector<std::string> window = {"Down", "Down", "Down", "PgDn",
                                           "PgDn", "Up",   "PgUp", "Esc"};
  ASSERT_EQ(keys.size(), window.size() * kKeyWaits[13]);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    EXPECT_EQ(keys[k].name, window[k % window.size()]) << "key " << k;
    if (keys[k].name != "Esc") {
      EXPECT_GT(keys[k].wait, 0.5) << "key " << k;
      EXPECT_LT(keys[k].wait, 1.0) << "key " << k;
    }
  }
}

TEST(AutoplayScript, RejectsMalformedTokens) {
  for (const char* bad : {"Spcae", "Space@", "Space@x", "Space@-1", "F13", "ab"}) {
    EXPECT_FALSE(ParseScriptKeys(bad)) << bad;
  }
  const auto keys = ParseScriptKeys("Enter F12 x@0.5");
  ASSERT_TRUE(keys);
  ASSERT_EQ(keys->size(), 3u);
  EXPECT_EQ((*keys)[0].wait, 1.0);
  EXPECT_EQ((*keys)[2].wait, 0.5);
}

// Plays the script by its delivery rule: a key comes once the program has been polling
// without finding one for the key's wait, counted from its first unanswered poll after the
// previous delivery. Keeps count of what each scene was given and left behind.
class ScriptHost : public Host, public SceneWatcher {
 public:
  void OnScene(Console& con, int scene) override {
    if (scene_ >= 1) {
      delivered[static_cast<std::size_t>(scene_ - 1)] = next_;
      left_waiting[static_cast<std::size_t>(scene_ - 1)] = con.keys_waiting();
    }
    scene_ = scene;
    next_ = 0;
    idle_since_.reset();
    keys_ = scene >= 1 ? SceneKeys(scene) : std::vector<ScriptedKey>{};
  }
  void OnIdlePoll(Console& con, bool) override {
    if (!idle_since_) idle_since_ = con.now();
    const int64_t idle = con.now() - *idle_since_;
    if (next_ >= keys_.size()) {
      if (idle > 60 * kUnitsPerSecond) throw StopRun{3, "scene waits with no key left"};
      return;
    }
    if (idle < UnitsFromSeconds(keys_[next_].wait)) return;
    con.PressKey(keys_[next_++].key);
    idle_since_.reset();
  }

  std::vector<std::size_t> delivered = std::vector<std::size_t>(kSceneCount);
  std::vector<std::size_t> left_waiting = std::vector<std::size_t>(kSceneCount);

 private:
  int scene_ = 0;
  std::vector<ScriptedKey> keys_;
  std::size_t next_ = 0;
  std::optional<int64_t> idle_since_;
};

TEST(AutoplayScript, WalksTheDemonstrationToItsNormalEnd) {
  Console con;
  ScriptHost host;
  con.SetHost(&host);
  std::string message;
  EXPECT_EQ(RunDemonstration(con, &message, &host), 0) << message;
  for (int scene = 1; scene <= kSceneCount; ++scene) {
    const auto i = static_cast<std::size_t>(scene - 1);
    EXPECT_EQ(host.delivered[i], SceneKeys(scene).size()) << "scene " << scene;
    EXPECT_EQ(host.left_waiting[i], 0u) << "scene " << scene;
  }
  EXPECT_EQ(con.mode(), 0);
  EXPECT_EQ(con.columns(), 80);
  EXPECT_EQ(con.rows(), 25);
}

}  // namespace
}  // namespace kx
