#pragma once
// Counts the draw calls the GL backend really issues: while installed, the
// draw entry points in libepoxy's function pointers (which every GL call of
// the backend goes through) count, then call the driver. This is the GL's
// own count, not the render system's bookkeeping. Tests and benchmarks only;
// one counter at a time, on the thread that owns the context.
#include <SDL.h>
#include <epoxy/gl.h>

namespace updraft::gl_count {

struct Counts {
  long draws = 0;  // glDraw* and glMultiDraw*: one per call
  long blits = 0;  // glBlitFramebuffer (a copy, not a draw)
};

inline Counts& Current() {
  static Counts counts;
  return counts;
}

namespace detail {

// The driver's functions, asked of the GL library when the counter is
// installed (epoxy's own first-use stubs call back through the pointer, so
// they cannot be wrapped).
inline decltype(epoxy_glDrawArrays) drawArrays = nullptr;
inline decltype(epoxy_glDrawElements) drawElements = nullptr;
inline decltype(epoxy_glDrawArraysInstanced) drawArraysInstanced = nullptr;
inline decltype(epoxy_glDrawElementsInstanced) drawElementsInstanced = nullptr;
inline decltype(epoxy_glDrawRangeElements) drawRangeElements = nullptr;
inline decltype(epoxy_glDrawElementsBaseVertex) drawElementsBaseVertex = nullptr;
inline decltype(epoxy_glMultiDrawArrays) multiDrawArrays = nullptr;
inline decltype(epoxy_glMultiDrawElements) multiDrawElements = nullptr;
inline decltype(epoxy_glBlitFramebuffer) blitFramebuffer = nullptr;

inline void GLAPIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count) {
  ++Current().draws;
  drawArrays(mode, first, count);
}
inline void GLAPIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  ++Current().draws;
  drawElements(mode, count, type, indices);
}
inline void GLAPIENTRY DrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei n) {
  ++Current().draws;
  drawArraysInstanced(mode, first, count, n);
}
inline void GLAPIENTRY DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei n) {
  ++Current().draws;
  drawElementsInstanced(mode, count, type, indices, n);
}
inline void GLAPIENTRY DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                         const void* indices) {
  ++Current().draws;
  drawRangeElements(mode, start, end, count, type, indices);
}
inline void GLAPIENTRY DrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                              GLint base) {
  ++Current().draws;
  drawElementsBaseVertex(mode, count, type, indices, base);
}
inline void GLAPIENTRY MultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count, GLsizei n) {
  ++Current().draws;
  multiDrawArrays(mode, first, count, n);
}
inline void GLAPIENTRY MultiDrawElements(GLenum mode, const GLsizei* count, GLenum type, const void* const* indices,
                                         GLsizei n) {
  ++Current().draws;
  multiDrawElements(mode, count, type, indices, n);
}
inline void GLAPIENTRY BlitFramebuffer(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1,
                                       GLint dy1, GLbitfield mask, GLenum filter) {
  ++Current().blits;
  blitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

template <class Fn>
void Wrap(Fn& pointer, Fn& original, Fn counting, const char* name) {
  if (pointer == counting) return;
  original = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
  if (original) pointer = counting;
}

}  // namespace detail

/// Starts counting; needs the GL context current (a frame hook of a windowed
/// run). Calling it again changes nothing; counting lasts to the process's end.
inline void Install() {
  using namespace detail;
  Wrap(epoxy_glDrawArrays, drawArrays, &DrawArrays, "glDrawArrays");
  Wrap(epoxy_glDrawElements, drawElements, &DrawElements, "glDrawElements");
  Wrap(epoxy_glDrawArraysInstanced, drawArraysInstanced, &DrawArraysInstanced, "glDrawArraysInstanced");
  Wrap(epoxy_glDrawElementsInstanced, drawElementsInstanced, &DrawElementsInstanced, "glDrawElementsInstanced");
  Wrap(epoxy_glDrawRangeElements, drawRangeElements, &DrawRangeElements, "glDrawRangeElements");
  Wrap(epoxy_glDrawElementsBaseVertex, drawElementsBaseVertex, &DrawElementsBaseVertex, "glDrawElementsBaseVertex");
  Wrap(epoxy_glMultiDrawArrays, multiDrawArrays, &MultiDrawArrays, "glMultiDrawArrays");
  Wrap(epoxy_glMultiDrawElements, multiDrawElements, &MultiDrawElements, "glMultiDrawElements");
  Wrap(epoxy_glBlitFramebuffer, blitFramebuffer, &BlitFramebuffer, "glBlitFramebuffer");
}

}  // namespace updraft::gl_count
