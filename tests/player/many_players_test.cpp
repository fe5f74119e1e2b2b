// Players side by side: a thousand at once, each on its own console, stepped in turn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/options.h"
#include "player/player.h"

namespace kx {
namespace {

TEST(ManyPlayers, AThousandAtOnceEachOnItsOwnConsole) {
  constexpr int kPlayers = 1000;
  // Each types its own number, at its own pace, so they end at different frames.
  auto program = [](int n) {
    return [n](Console& con) {
      TeleType(con, {.text = std::to_string(n), .row = 1 + n % 25, .pause = 0.01 * (1 + n % 7)});
    };
  };
  std::vector<std::unique_ptr<Console>> consoles;
  std::vector<std::unique_ptr<Player>> players;
  for (int n = 0; n < kPlayers; ++n) {
    consoles.push_back(std::make_unique<Console>());
    players.push_back(std::make_unique<Player>(*consoles.back(), program(n)));
  }
  for (int round = 0, left = kPlayers; left > 0; ++round) {
    ASSERT_LT(round, 1000);
    left = 0;
    for (auto& player : players) {
      if (player->StepFrame() != PlayerState::kFinished) ++left;
    }
  }
  for (int n = 0; n < kPlayers; ++n) {
    Console straight;
    program(n)(straight);
    ASSERT_EQ(consoles[static_cast<std::size_t>(n)]->video_memory(), straight.video_memory())
        << "player " << n;
    ASSERT_EQ(consoles[static_cast<std::size_t>(n)]->now(), straight.now()) << "player " << n;
  }
}

}  // namespace
}  // namespace kx
