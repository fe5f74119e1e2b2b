// A routine inside an SDL program's own window: the program owns the loop, steps the routine
// one frame at a time, renders only the screen's changed rows into a streaming texture and
// draws it with its own renderer. Any key, once the letters are in place, ends it; closing
// the window cancels the routine. Given a PNG name, it saves what the window shows when the
// routine waits for its key, and goes on by itself.
//
//   routine_in_sdl [shown.png]
#include <SDL.h>
#include <kelvorantix/console.h>
#include <kelvorantix/display.h>
#include <kelvorantix/effects.h>
#include <kelvorantix/player.h>
#include <kelvorantix/text.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// What the routine's screen changed since the last frame, redrawn into the picture and
// copied into the texture; the first time, the whole screen.
void Update(const kx::Console& con, kx::ChangeReader& reader, kx::Picture& picture,
            SDL_Texture* texture) {
  const kx::ScreenChangeSet changes = reader.Take(con);
  const bool blink = kx::BlinkVisible(con.frame_count());
  const auto copy = [&](const kx::PixelArea& area) {
    if (area.Empty()) return;
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    const std::size_t start = (std::size_t(area.y) * picture.width + area.x) * 3;
    SDL_UpdateTexture(texture, &rect, picture.rgb.data() + start, picture.width * 3);
  };
  if (changes.whole || picture.rgb.empty()) {
    kx::RenderScreen(con, blink, picture);
    copy({0, 0, picture.width, picture.height});
    return;
  }
  for (const kx::RowSpan& span : changes.rows)
    copy(kx::RenderRows(con, blink, span.first, span.last, picture));
}

// The window's pixels as the renderer drew them.
bool SaveShown(SDL_Renderer* renderer, const std::string& path) {
  kx::Picture shown{kWidth, kHeight, std::vector<uint8_t>(std::size_t(kWidth) * kHeight * 3)};
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shown.rgb.data(),
                           kWidth * 3) != 0) {
    std::fprintf(stderr, "routine_in_sdl: %s\n", SDL_GetError());
    return false;
  }
  std::string error;
  if (!kx::WritePng(path, shown, &error)) {
    std::fprintf(stderr, "routine_in_sdl: %s\n", error.c_str());
    return false;
  }
  return true;
}

int Play(SDL_Renderer* renderer, const char* png) {
  // Every screen is 640 pixels across; the text modes are 350 rows, mode 8 200.
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24,
                                           SDL_TEXTUREACCESS_STREAMING, 640, 350);
  if (texture == nullptr) {
    std::fprintf(stderr, "routine_in_sdl: %s\n", SDL_GetError());
    return 1;
  }
  kx::Console con;
  kx::Player player(con, [](kx::Console& c) {
    kx::ShootLetter(c, {.direction = kx::Direction::kUp,
                        .text = "KELVORANTIX",
                        .fore = 14,
                        .from_row = 23,
                        .to_row = 10,
                        .from_column = 30,
                        .spacing = 1,
                        .pause = 0});
    kx::CenterPrint(c, {.text = "press any key", .fore = 7, .row = 20});
    c.WaitSeconds(0);  // until a key
  });
  kx::ChangeReader reader;
  kx::Picture picture;
  bool saved = png == nullptr;
  int code = 0;
  while (!player.done()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) player.Cancel();
      if (event.type == SDL_KEYDOWN) player.PressKey(*kx::KeyFromName("Space"));
    }
    player.StepFrame();
    Update(con, reader, picture, texture);
    const SDL_Rect source{0, 0, picture.width, picture.height};
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, &source, nullptr);
    if (!saved && player.state() == kx::PlayerState::kWaitingForKey) {
      saved = true;
      if (!SaveShown(renderer, png)) code = 1;
      player.PressKey(*kx::KeyFromName("Space"));
    }
    SDL_RenderPresent(renderer);
    SDL_Delay(1000 / kx::kFramesPerSecond);  // the program's own pace: about one frame's time
  }
  SDL_DestroyTexture(texture);
  if (code != 0) return code;
  return player.state() == kx::PlayerState::kFinished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: routine_in_sdl [shown.png]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "routine_in_sdl: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("Kelvorantix Effects in SDL", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "routine_in_sdl: %s\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 2;
  }
  const int code = Play(renderer, argc == 2 ? argv[1] : nullptr);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}
