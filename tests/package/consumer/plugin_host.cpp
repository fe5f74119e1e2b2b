// A host that knows nothing of the library: it loads the plugin named on its command line
// and prints what the plugin's routine put on the screen.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plugin_host PLUGIN\n");
    return 2;
  }
  void* plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!plugin) {
    std::fprintf(stderr, "plugin_host: %s\n", dlerror());
    return 1;
  }
  using Centre = int (*)(const char*, char*, std::size_t);
  auto centre = reinterpret_cast<Centre>(dlsym(plugin, "CentreOnRow12"));
  if (!centre) {
    std::fprintf(stderr, "plugin_host: %s\n", dlerror());
    return 1;
  }
  char row[81];
  const int column = centre("Hello", row, sizeof row);
  if (column == 0) {
    std::fprintf(stderr, "plugin_host: the plugin printed nothing\n");
    return 1;
  }
  std::printf("row 12 column %d: %s\n", column, row);
  return dlclose(plugin) == 0 ? 0 : 1;
}
