// A png module that is not the programs' own: of another version, or (built with
// KX_NO_ENTRY) without the entry a module must have.
#ifndef KX_NO_ENTRY
extern "C" const void* kx_png_module() {
  // A table begins with the version it was built with; a program of another version reads no
  // further.
  static const char* const kTable[] = {"0.0.1"};
  return kTable;
}
#else
extern "C" int kx_nothing_here() {
  return 0;
}
#endif
