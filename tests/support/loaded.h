// The shared objects a process loaded, as the dynamic linker tells them (LD_DEBUG=files): its
// libraries and the modules it opened, by file name.
#pragma once

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace kx::test {

// The variables that have every process of a run tell its loading into `folder`, a file each.
inline std::vector<std::string> LoadTellingEnv(const std::filesystem::path& folder) {
  return {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (folder / "ld").string()};
}

// The same for a shell's command line.
inline std::string LoadTellingWords(const std::filesystem::path& folder) {
  return "LD_DEBUG=files LD_DEBUG_OUTPUT=" + ShellQuote((folder / "ld").string());
}

// The file names (no folder) of everything loaded by the processes that told into `folder`.
inline std::set<std::string> LoadedFiles(const std::filesystem::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.path().filename().string().starts_with("ld.")) continue;
    std::istringstream lines(ReadFile(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      const auto at = line.find("file=");
      if (at == std::string::npos) continue;
      const auto end = line.find(" [", at);
      files.insert(std::filesystem::path(line.substr(at + 5, end - at - 5)).filename().string());
    }
  }
  return files;
}

// Whether one of the files is the library `prefix` names (libSDL2, libavcodec, ...).
inline bool HasLibrary(const std::set<std::string>& files, const std::string& prefix) {
  for (const std::string& file : files) {
    if (file.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace kx::test
