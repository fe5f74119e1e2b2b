/*
 * Lists each module at most once: the first MP4 or WebM file adds "video" and ends the search.
 */
#include "runner/modules.h"

namespace kx {

std::vector<std::string> ModulesFor(const RecordOptions& record, bool pictures) {
  std::vector<std::string> names;
  if (pictures) names.push_back("png");
  for (const std::string& file : record.files) {
    const auto format = FormatOfPath(file);
    if (format == RecordFormat::kMp4 || format == RecordFormat::kWebm) {
      names.push_back("video");
      break;
    }
  }
  return names;
}

}  // namespace kx
