# The built-in fonts come from the console font package; a generator turns them into C++
# arrays at build time, so the repository holds no font data.
set(KX_CONSOLEFONTS_DIR "/usr/share/consolefonts" CACHE PATH "Where the console font package keeps its fonts")
set(KX_FONT_SOURCE "")
