// Small helpers for tests that build screens in a headless machine.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace kx::test {

inline int CellOffset(const Console& con, int row, int column) {
  return ((row - 1) * con.columns() + column - 1) * 2;
}
inline uint8_t CharAt(const Console& con, int row, int column) {
  return con.video(CellOffset(con, row, column));
}
inline uint8_t AttrAt(const Console& con, int row, int column) {
  return con.video(CellOffset(con, row, column) + 1);
}
// The character of a cell in a copy of video memory whose grid is `columns` wide.
inline uint8_t CharIn(const std::array<uint8_t, Console::kVideoBytes>& screen, int columns, int row,
                      int column) {
  return screen[static_cast<std::size_t>(((row - 1) * columns + column - 1) * 2)];
}
// The characters of a text row, as bytes.
inline std::string RowText(const Console& con, int row) {
  std::string text;
  for (int column = 1; column <= con.columns(); ++column) {
    text += static_cast<char>(CharAt(con, row, column));
  }
  return text;
}

inline PcKey Esc() {
  return {27, 1, true};
}
inline PcKey Enter() {
  return {13, 28, true};
}
inline PcKey Extended(uint8_t scan) {
  return {0, scan, true};
}
inline constexpr uint8_t kUp = 72, kDown = 80, kPgUp = 73, kPgDn = 81;

// A host that presses its keys one at a time: each once the program has polled `polls`
// times in a row without finding a key. Without keys left, the next such wait throws
// StopRun{3}, so no test can hang.
class KeyHost : public Host {
 public:
  explicit KeyHost(std::vector<PcKey> keys, int polls = 1)
      : keys_(std::move(keys)), polls_(polls) {}
  void OnIdlePoll(Console& con, bool polling) override {
    if (++idle_ < polls_ && polling) return;
    idle_ = 0;
    if (next_ >= keys_.size()) {
      if (++starved_ > 100000) throw StopRun{3, "no key left"};
      return;
    }
    if (on_key) on_key(con, next_);
    con.PressKey(keys_[next_++]);
  }
  std::size_t delivered() const { return next_; }
  // Called just before key i goes in, to look at the screen at that moment.
  std::function<void(Console&, std::size_t)> on_key;

 private:
  std::vector<PcKey> keys_;
  int polls_;
  int idle_ = 0;
  int starved_ = 0;
  std::size_t next_ = 0;
};

}  // namespace kx::test
