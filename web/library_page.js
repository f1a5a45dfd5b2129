// Page-side functions linked into the module (--js-library).
mergeInto(LibraryManager.library, {
  // SDL sizes the drawing buffer as the canvas's CSS size times this ratio.
  // Instead of the device's own ratio, the game asks for a whole multiple of
  // its art's width across the game area (set by the game before it opens
  // its window): every texel is then a whole square of pixels, and a phone
  // at ratio 3 or 4 does not pay for pixels the art does not have. Only when
  // the device is coarser than the art itself does the buffer stay finer.
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var art = Module['updraftArtWidth'], canvas = Module['canvas'];
    if (!art || !canvas || !canvas.getBoundingClientRect) return device;
    var box = canvas.getBoundingClientRect();
    // The game area: the canvas, up to the widest aspect the game draws at.
    var width = Math.min(box.width, box.height * (Module['updraftArtAspect'] || 1));
    if (!(width > 0)) return device;
    var scale = Math.max(1, Math.min(Module['updraftMaxArtScale'] || 1, Math.floor(width * device / art)));
    // A hair over, so that SDL's truncation lands on the whole multiple.
    return (scale * art + 0.01) / width;
  },
});
