// The page's side of the program's calls: each hands over to the page script in index.html
// (the global KxPage), which owns the canvas, the keys, the sound and the browser's clock.
// None of them blocks: the program runs a step at a time, called from the page
// (kx_page_step), and tells it when to call again.
mergeInto(LibraryManager.library, {
  kx_page_next_frame: function(wakeMs) {
    KxPage.nextFrame(function(ms) { _kx_page_step(ms); }, wakeMs);
  },
  kx_page_yield: function() {
    KxPage.yieldFrame(function(ms) { _kx_page_step(ms); });
  },
  kx_page_take_key: function(name, size) {
    var key = KxPage.takeKey();
    if (key === null) return -1;
    stringToUTF8(key, name, size);
    return key.length;
  },
  kx_page_scripted_key: function(scene, keys) { return KxPage.scriptedKey(scene, keys); },
  kx_page_draw: function(rgba, width, height, top, bottom, frame) {
    KxPage.draw(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                top, bottom, frame);
  },
  kx_page_title: function(title) { KxPage.title(UTF8ToString(title)); },
  kx_page_sample_rate: function() { return KxPage.sampleRate(); },
  kx_page_play: function(samples, count) {
    KxPage.play(new Float32Array(HEAPF32.buffer, samples, count));
  },
  kx_page_report: function(busyMs, frames, scene) { KxPage.report(busyMs, frames, scene); },
  kx_page_ended: function(code, message) {
    var text = UTF8ToString(message);
    KxPage.ended(code, text, function() { _kx_page_replay(); });
  },
  kx_page_refuse: function(message) { KxPage.refuse(UTF8ToString(message)); },
});
