// Files that appear whole under their names or not at all.
#pragma once

#include <string>
#include <string_view>

namespace kx {

// Writes bytes to path. The file is written without a name and given its name only once
// complete (replacing an older file of that name), so a reader never sees half of it and
// no partial file is left behind however the process ends. On a file system without
// unnamed files a hidden ".NAME.part" beside it is renamed instead. On failure nothing new
// is left and error tells why.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace kx
