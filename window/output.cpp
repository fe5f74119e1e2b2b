#include "window/output.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "display/screen_picture.h"

namespace kx {

namespace {

constexpr unsigned kGlRendererName = 0x1F01;  // GL_RENDERER

// Where the bytes of a colour go in a 32-bit pixel of the output.
struct PixelLayout {
  int red_shift = 16;
  int green_shift = 8;
  int blue_shift = 0;
  uint32_t opaque = 0;  // the alpha bits, all set

  uint32_t Pixel(const uint8_t* rgb) const {
    return uint32_t{rgb[0]} << red_shift | uint32_t{rgb[1]} << green_shift |
           uint32_t{rgb[2]} << blue_shift | opaque;
  }
};

// An area of the picture into 32-bit rows starting at `to` (its top left pixel), `pitch`
// bytes apart.
void ConvertArea(const Picture& picture, const PixelArea& area, const PixelLayout& layout, void* to,
                 int pitch) {
  const auto width = static_cast<std::size_t>(picture.width);
  for (int y = 0; y < area.height; ++y) {
    const uint8_t* from =
        picture.rgb.data() + (static_cast<std::size_t>(area.y + y) * width + area.x) * 3;
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = 0; x < area.width; ++x, from += 3) row[x] = layout.Pixel(from);
  }
}

PixelArea ClampArea(const PixelArea& area, int width, int height) {
  const int x = std::max(area.x, 0);
  const int y = std::max(area.y, 0);
  return {x, y, std::min(area.x + area.width, width) - x,
          std::min(area.y + area.height, height) - y};
}

// SDL's renderer: on a graphics card it scales for nothing and presents at the vertical sync.
class RendererOutput : public WindowOutput {
 public:
  explicit RendererOutput(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }
  ~RendererOutput() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  RendererOutput(const RendererOutput&) = delete;
  RendererOutput& operator=(const RendererOutput&) = delete;

  void Update(const Picture& picture, const std::vector<PixelArea>& areas) override;
  void Present() override;
  void Repaint() override { Present(); }
  bool SyncsToDisplay() const override { return true; }
  const char* kind() const override { return "renderer"; }

 private:
  void Upload(const Picture& picture, const PixelArea& area);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The texture holds the renderers' own 32-bit pixels, so the card needs no conversion.
void RendererOutput::Update(const Picture& picture, const std::vector<PixelArea>& areas) {
  if (texture_ == nullptr || width_ != picture.width || height_ != picture.height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 picture.width, picture.height);
    width_ = picture.width;
    height_ = picture.height;
    Upload(picture, {0, 0, width_, height_});
    return;
  }
  for (const PixelArea& area : areas) Upload(picture, ClampArea(area, width_, height_));
}

void RendererOutput::Upload(const Picture& picture, const PixelArea& area) {
  if (texture_ == nullptr || area.Empty()) return;
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &rect, &pixels, &pitch) != 0) return;
  ConvertArea(picture, area, PixelLayout{}, pixels, pitch);
  SDL_UnlockTexture(texture_);
}

void RendererOutput::Present() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) {
    const SDL_Rect frame = Letterbox(width, height);
    SDL_RenderCopy(renderer_, texture_, nullptr, &frame);
  }
  SDL_RenderPresent(renderer_);
}

// The window's own pixels, scaled into here and sent to the display row span by row span.
// Each frame pixel takes the nearest picture pixel, as ShapeForDisplay works it out.
class SurfaceOutput : public WindowOutput {
 public:
  SurfaceOutput(SDL_Window* window, const PixelLayout& layout) : window_(window), layout_(layout) {}

  void Update(const Picture& picture, const std::vector<PixelArea>& areas) override;
  void Present() override;
  void Repaint() override;
  bool SyncsToDisplay() const override { return false; }
  const char* kind() const override { return "surface"; }

 private:
  bool SurfaceCurrent();
  void Map();
  void Take(const Picture& picture, const PixelArea& area);
  void Scale(const PixelArea& area);
  uint32_t* SurfaceRow(int y) const;

  SDL_Window* window_;
  PixelLayout layout_;
  std::vector<uint32_t> picture_;  // the picture in the surface's pixels
  int width_ = 0;
  int height_ = 0;
  SDL_Surface* surface_ = nullptr;
  int surface_width_ = 0;
  int surface_height_ = 0;
  SDL_Rect frame_{};
  std::vector<int> x_map_;       // the picture column of each frame column
  std::vector<int> y_map_;       // the picture row of each frame row, never decreasing
  std::vector<SDL_Rect> dirty_;  // what changed in the window since the last Present
  bool repaint_ = true;
};

void SurfaceOutput::Update(const Picture& picture, const std::vector<PixelArea>& areas) {
  if (width_ != picture.width || height_ != picture.height) {
    width_ = picture.width;
    height_ = picture.height;
    picture_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    Take(picture, {0, 0, width_, height_});
    repaint_ = true;
    return;
  }
  const bool current = !repaint_ && SurfaceCurrent();
  for (const PixelArea& given : areas) {
    const PixelArea area = ClampArea(given, width_, height_);
    if (area.Empty()) continue;
    Take(picture, area);
    if (current) Scale(area);
  }
}

void SurfaceOutput::Take(const Picture& picture, const PixelArea& area) {
  ConvertArea(picture, area, layout_,
              picture_.data() + static_cast<std::size_t>(area.y) * width_ + area.x,
              width_ * static_cast<int>(sizeof(uint32_t)));
}

// Many small changes go as one rectangle around them all: every rectangle is a request to
// the display.
void SurfaceOutput::Present() {
  constexpr std::size_t kMostRects = 256;
  if (repaint_ || !SurfaceCurrent()) {
    Repaint();
    return;
  }
  if (dirty_.empty()) return;
  if (dirty_.size() > kMostRects) {
    SDL_Rect all = dirty_.front();
    for (const SDL_Rect& rect : dirty_) SDL_UnionRect(&all, &rect, &all);
    dirty_.assign(1, all);
  }
  SDL_UpdateWindowSurfaceRects(window_, dirty_.data(), static_cast<int>(dirty_.size()));
  dirty_.clear();
}

void SurfaceOutput::Repaint() {
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) return;
  surface_width_ = surface_->w;
  surface_height_ = surface_->h;
  Map();
  SDL_FillRect(surface_, nullptr, layout_.opaque);
  Scale({0, 0, width_, height_});
  SDL_UpdateWindowSurface(window_);
  dirty_.clear();
  repaint_ = false;
}

// A resized window gets a new surface, which holds nothing of the old one.
bool SurfaceOutput::SurfaceCurrent() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  return surface != nullptr && surface == surface_ && surface->w == surface_width_ &&
         surface->h == surface_height_;
}

void SurfaceOutput::Map() {
  frame_ = Letterbox(surface_width_, surface_height_);
  x_map_.resize(static_cast<std::size_t>(frame_.w));
  for (int x = 0; x < frame_.w; ++x) {
    x_map_[static_cast<std::size_t>(x)] = (2 * x + 1) * width_ / (2 * frame_.w);
  }
  y_map_.resize(static_cast<std::size_t>(frame_.h));
  for (int y = 0; y < frame_.h; ++y) {
    y_map_[static_cast<std::size_t>(y)] = (2 * y + 1) * height_ / (2 * frame_.h);
  }
}

uint32_t* SurfaceOutput::SurfaceRow(int y) const {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * surface_->pitch);
}

// The part of the frame showing an area of the picture; a frame row showing the same picture
// row as the one above it is a copy of that row.
void SurfaceOutput::Scale(const PixelArea& area) {
  if (area.Empty() || width_ == 0) return;
  const auto top = std::lower_bound(y_map_.begin(), y_map_.end(), area.y);
  const auto bottom = std::upper_bound(top, y_map_.end(), area.y + area.height - 1);
  const auto left = std::lower_bound(x_map_.begin(), x_map_.end(), area.x);
  const auto right = std::upper_bound(left, x_map_.end(), area.x + area.width - 1);
  if (top == bottom || left == right) return;
  // The frame lies inside the surface, so no row or column written here falls outside it.
  if (frame_.x < 0 || frame_.y < 0 || frame_.x + frame_.w > surface_width_ ||
      frame_.y + frame_.h > surface_height_) {
    return;
  }
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  const int x = frame_.x + static_cast<int>(left - x_map_.begin());
  const auto width = static_cast<std::size_t>(right - left);
  const uint32_t* above = nullptr;
  for (auto it = top; it != bottom; ++it) {
    uint32_t* out = SurfaceRow(frame_.y + static_cast<int>(it - y_map_.begin())) + x;
    if (above != nullptr && *it == *(it - 1)) {
      std::memcpy(out, above, width * sizeof(uint32_t));
    } else {
      const uint32_t* from = picture_.data() + static_cast<std::size_t>(*it) * width_;
      for (std::size_t i = 0; i < width; ++i) out[i] = from[left[static_cast<long>(i)]];
    }
    above = out;
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  dirty_.push_back({x, frame_.y + static_cast<int>(top - y_map_.begin()), static_cast<int>(width),
                    static_cast<int>(bottom - top)});
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  return renderer;
}

bool NamesSoftwareRasterizer(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "software"}) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

// SDL calls a renderer accelerated whenever it draws through OpenGL, even when the OpenGL
// is itself drawn by the processor; the OpenGL's own name tells.
bool DrawnByProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const std::string name = info.name != nullptr ? info.name : "";
  if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || name == "software") return true;
  if (name.rfind("opengl", 0) != 0 || SDL_GL_GetCurrentContext() == nullptr) return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  const auto* gl_name = reinterpret_cast<const char*>(get_string(kGlRendererName));
  return gl_name != nullptr && NamesSoftwareRasterizer(gl_name);
}

// Only 32-bit pixels with whole bytes for the colours are filled here.
bool LayoutOf(Uint32 format, PixelLayout* layout) {
  SDL_PixelFormat* pixel = SDL_AllocFormat(format);
  if (pixel == nullptr) return false;
  const bool usable =
      pixel->BytesPerPixel == 4 && pixel->Rloss == 0 && pixel->Gloss == 0 && pixel->Bloss == 0;
  if (usable) *layout = {pixel->Rshift, pixel->Gshift, pixel->Bshift, pixel->Amask};
  SDL_FreeFormat(pixel);
  return usable;
}

std::unique_ptr<WindowOutput> OpenSurfaceOutput(SDL_Window* window) {
  PixelLayout layout;
  if (!LayoutOf(SDL_GetWindowPixelFormat(window), &layout)) return nullptr;
  // Left to itself SDL backs the window surface with an OpenGL texture, which is the very
  // cost this output avoids.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || !LayoutOf(surface->format->format, &layout)) return nullptr;
  return std::make_unique<SurfaceOutput>(window, layout);
}

}  // namespace

SDL_Rect Letterbox(int window_width, int window_height) {
  int width = std::min(window_width, window_height * 4 / 3);
  const int whole = width / kDisplayPictureWidth;
  if (whole >= 1 && whole * kDisplayPictureWidth * 8 >= width * 7)
    width = whole * kDisplayPictureWidth;
  width = std::max(width, 4);
  const int height = width * 3 / 4;
  return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

std::unique_ptr<WindowOutput> OpenWindowOutput(SDL_Window* window, std::string* error) {
  std::string unwanted;  // a null error means the reason is not wanted
  if (error == nullptr) error = &unwanted;
  const bool renderer_chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer = CreateRenderer(window);
  if (renderer != nullptr && (renderer_chosen || !DrawnByProcessor(renderer))) {
    return std::make_unique<RendererOutput>(renderer);
  }
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (auto surface = OpenSurfaceOutput(window)) return surface;
  renderer = CreateRenderer(window);
  if (renderer != nullptr) return std::make_unique<RendererOutput>(renderer);
  *error = SDL_GetError();
  return nullptr;
}

}  // namespace kx
