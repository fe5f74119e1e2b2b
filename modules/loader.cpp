/*
 * Finds a module's shared object by name, calls its one entry for the table and keeps the pointer
 * for later calls. Failures on the way are thrown as StopRun.
 */
#include "modules/loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "console/console.h"
#include "console/exit_code.h"
#include "kelvorantix/version.h"

namespace kx {

namespace {

struct Loaded {
  std::mutex lock;
  std::map<std::string, const void*> tables;
};

[[noreturn]] void CannotLoad(const std::string& name, const std::string& why) {
  throw StopRun{ExitCode::kUsage, "cannot load the " + name + " module: " + why};
}

const void* Open(const std::string& name) {
  const std::string path = ModuleFolder() + "/" + name + ".so";
  // RTLD_NOW resolves the module's functions here, so a missing one fails with a reason instead of
  // in mid-run.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) CannotLoad(name, ::dlerror());
  const std::string entry_name = "kx_" + name + "_module";
  void* entry = ::dlsym(handle, entry_name.c_str());
  if (entry == nullptr) CannotLoad(name, ::dlerror());
  const auto* table = reinterpret_cast<const void* (*)()>(entry)();
  // A table is a standard-layout struct whose first member is its version string.
  const char* version = *static_cast<const char* const*>(table);
  // Checked before the table is handed out, since callers cast it to a struct type without looking
  // further.
  if (std::string_view(version) != KX_VERSION_STRING) {
    CannotLoad(name, path + " is of version " + version + ", the program of " KX_VERSION_STRING);
  }
  // The handle is never closed, so the table and its functions stay mapped.
  return table;
}

}  // namespace

std::string ModuleFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path beside = program.parent_path();
  if (std::filesystem::is_directory(beside / "kelvorantix-modules", error)) {
    return beside / "kelvorantix-modules";
  }
  const std::filesystem::path installed(KX_MODULE_FOLDER);
  if (installed.is_absolute()) return installed;
  // Beside /opt/bin, an installed folder of ../lib/kx gives /opt/lib/kx.
  return (beside / installed).lexically_normal();
}

const void* LoadModule(const std::string& name) {
  static Loaded loaded;
  const std::lock_guard<std::mutex> hold(loaded.lock);
  // A reference into the map: when Open throws, the entry stays null and the next call tries
  // again. The lock is held throughout, so threads asking together load a module once.
  const void*& table = loaded.tables[name];
  if (table == nullptr) table = Open(name);
  return table;
}

}  // namespace kx
