// The hidden name a recording is written under beside its final name until it is whole:
// ".NAME.partial-PID". A name too long for that is cut short and told apart from others
// cut the same way by a hash of the whole name, so that every name that may be created
// can be recorded to.
#pragma once

#include <string>
#include <sys/types.h>

namespace kx {

std::string PartialPath(const std::string& path, pid_t pid);

// Removes the partial files of this final name that runs killed before they could clean
// up have left: only regular files of this user with exactly that name, and only when the
// process they name is gone.
void ClearStalePartials(const std::string& path);

}  // namespace kx
