#include "app/dump.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/whole_file.h"
#include "console/cp437.h"
#include "console/shown_text.h"
#include "display/png.h"
#include "display/render.h"
#include "record/job_thread.h"
#include "record/writer.h"

namespace kx {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& out, uint8_t value) {
  out += kHex[value >> 4];
  out += kHex[value & 15];
}

void AddTextScreen(const Console& con, nlohmann::ordered_json& state) {
  nlohmann::ordered_json text = nlohmann::ordered_json::array();
  nlohmann::ordered_json chars = nlohmann::ordered_json::array();
  nlohmann::ordered_json attrs = nlohmann::ordered_json::array();
  for (int row = 0; row < con.rows(); ++row) {
    std::string glyphs, char_hex, attr_hex;
    for (int column = 0; column < con.columns(); ++column) {
      const int offset = (row * con.columns() + column) * 2;
      AppendUtf8(glyphs, Cp437ToUnicode(con.video(offset)));
      AppendHexByte(char_hex, con.video(offset));
      AppendHexByte(attr_hex, con.video(offset + 1));
    }
    text.push_back(glyphs);
    chars.push_back(char_hex);
    attrs.push_back(attr_hex);
  }
  state["text"] = text;
  state["chars"] = chars;
  state["attrs"] = attrs;
}

void AddPixelScreen(const Console& con, nlohmann::ordered_json& state) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int y = 0; y < con.pixel_height(); ++y) {
    std::string line(Console::kPixelWidth, '0');
    for (int x = 0; x < Console::kPixelWidth; ++x)
      line[static_cast<std::size_t>(x)] = kHex[con.pixel(x, y) & 15];
    rows.push_back(line);
  }
  state["pixels"] = rows;
  nlohmann::ordered_json palette = nlohmann::ordered_json::array();
  for (const uint8_t colour : con.palette()) palette.push_back(colour);
  state["palette"] = palette;
}

}  // namespace

namespace {

// The screen at the card's own size, with the blink phase the look asks for.
void CardPicture(const Console& con, const DumpLook& look, Picture& picture) {
  bool blink_visible = BlinkVisible(con.frame_count());
  if (look.blink != DumpBlink::kLive) blink_visible = look.blink == DumpBlink::kOn;
  RenderScreen(con, blink_visible, picture);
}

}  // namespace

Picture DumpPicture(const Console& con, const DumpLook& look) {
  Picture picture;
  CardPicture(con, look, picture);
  if (look.aspect == DumpAspect::kNative) return picture;
  return ShapeForDisplay(picture, kDisplayDumpWidth, kDisplayDumpHeight);
}

nlohmann::ordered_json ScreenState(const Console& con, int index, const std::string& key,
                                   int scene) {
  nlohmann::ordered_json state;
  state["index"] = index;
  state["key"] = key;
  state["scene"] = scene;
  state["time"] = con.seconds();
  state["clock"] = static_cast<double>(con.DayHundredths()) / 100.0;
  state["mode"] = con.mode();
  state["columns"] = con.columns();
  state["rows"] = con.rows();
  state["cursor"] = {con.cursor_row(), con.cursor_column()};
  state["colors"] = {con.fore(), con.back()};
  if (con.mode() == 0) {
    AddTextScreen(con, state);
  } else {
    AddPixelScreen(con, state);
  }
  return state;
}

// The dump writer's memory holds these types, so they are not the anonymous namespace's:
// a type of external linkage must not hold one of internal linkage.
namespace dump_lanes {

// A dump as it was taken: the card's picture, the state and where they go.
struct TakenDump {
  Picture card;
  bool native = false;
  nlohmann::ordered_json state;
  std::string png_path;
  std::string json_path;
};

// A lane is a writer thread with the dumps it was given: it runs one while one more waits
// (the backlog), and the run takes its next in a third, so that a dump's memory is free
// again once the lane's next is queued, as the thread took the one between first. The
// encoder's memory and the PNG's bytes are the lane's thread's alone; so is `failed`, until
// the thread has stopped for it.
struct DumpLane {
  static constexpr std::size_t kBacklog = 1;
  std::array<TakenDump, kBacklog + 2> taken;
  std::size_t next = 0;
  PngScratch scratch;
  std::vector<uint8_t> png;
  uint64_t failed = 0;         // the dump that could not be written, counted from 1
  JobThread thread{kBacklog};  // last: it ends, writing what is queued, before the rest go
};

}  // namespace dump_lanes

using dump_lanes::DumpLane;
using dump_lanes::TakenDump;

namespace {

// Each file appears whole, under its final name, so that whoever watches the folder while
// the program runs never reads half a dump, and no partial file is left on any way out. The
// picture goes first and is taken away again when the JSON cannot follow it: a dump's JSON,
// the file that tells of the moment, never stands without its picture. The dump's PNG comes
// straight from the card's picture: the 4:3 picture is four times as many pixels, most of
// them copies, and is never made.
void WriteTaken(const TakenDump& dump, PngScratch& scratch, std::vector<uint8_t>& png) {
  std::string error;
  const std::string json = dump.state.dump(1) + '\n';
  const Picture& card = dump.card;
  if (!EncodeShapedPng(card, dump.native ? card.width : kDisplayDumpWidth,
                       dump.native ? card.height : kDisplayDumpHeight, png, &error, &scratch)) {
    throw RecordError(error);
  }
  if (!WriteWholeFile(dump.png_path,
                      std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                      &error)) {
    throw RecordError(error);
  }
  if (WriteWholeFile(dump.json_path, json, &error)) return;
  std::error_code ignored;
  std::filesystem::remove(dump.png_path, ignored);
  throw RecordError(error);
}

// On the writer thread anything the dump throws, memory that ran out included, is a dump
// that could not be written, told as such, rather than the end of the process.
void WriteTakenOrSay(const TakenDump& dump, PngScratch& scratch, std::vector<uint8_t>& png) {
  try {
    WriteTaken(dump, scratch, png);
  } catch (const RecordError&) {
    throw;
  } catch (const std::exception& e) {
    throw RecordError("cannot write " + ShownText(dump.png_path) + ": " + e.what());
  }
}

void WriteOnLane(const TakenDump& dump, uint64_t count, DumpLane& lane) {
  try {
    WriteTakenOrSay(dump, lane.scratch, lane.png);
  } catch (const RecordError&) {
    lane.failed = count;
    throw;
  }
}

}  // namespace

// Dumps go to the lanes in turn: a picture takes several times as long to encode as the run
// takes between two keys, so one thread alone would hold the run back.
struct DumpWriter::Memory {
  static constexpr std::size_t kLanes = 6;
  std::array<DumpLane, kLanes> lanes;
  std::size_t next = 0;
  uint64_t taken = 0;
};

// The threads and the memory come with the first dump: a run without dumps has none.
DumpWriter::DumpWriter() = default;
DumpWriter::~DumpWriter() = default;

bool DumpWriter::Write(const Console& con, const std::string& dir, const std::string& name,
                       int index, const std::string& key, int scene, const DumpLook& look,
                       std::string* error) {
  if (!Check(error)) return false;
  if (!memory_) memory_ = std::make_unique<Memory>();
  DumpLane& lane = memory_->lanes[memory_->next];
  memory_->next = (memory_->next + 1) % memory_->lanes.size();
  TakenDump& dump = lane.taken[lane.next];
  lane.next = (lane.next + 1) % lane.taken.size();
  CardPicture(con, look, dump.card);
  dump.native = look.aspect == DumpAspect::kNative;
  dump.state = ScreenState(con, index, key, scene);
  dump.png_path = dir + "/" + name + ".png";
  dump.json_path = dir + "/" + name + ".json";
  const uint64_t count = ++memory_->taken;
  try {
    lane.thread.Post([&dump, count, &lane] { WriteOnLane(dump, count, lane); });
  } catch (const RecordError&) {
    return Finish(error);
  }
  return true;
}

// A failure is told once every lane has stopped, so that the reason is always that of the
// first dump that could not be written, whichever lane came to its failure first.
bool DumpWriter::Check(std::string* error) {
  if (!memory_) return true;
  for (DumpLane& lane : memory_->lanes) {
    try {
      lane.thread.Check();
    } catch (const RecordError&) {
      return Finish(error);
    }
  }
  return true;
}

bool DumpWriter::Finish(std::string* error) {
  if (!memory_) return true;
  uint64_t first = 0;
  for (DumpLane& lane : memory_->lanes) {
    try {
      lane.thread.Finish();
    } catch (const RecordError& e) {
      if (first != 0 && lane.failed > first) continue;
      first = lane.failed;
      if (error) *error = e.what();
    }
  }
  return first == 0;
}

bool WriteDump(const Console& con, const std::string& dir, const std::string& name, int index,
               const std::string& key, int scene, const DumpLook& look, std::string* error) {
  DumpWriter writer;
  return writer.Write(con, dir, name, index, key, scene, look, error) && writer.Finish(error);
}

}  // namespace kx
