#pragma once
// OpenGL declarations for the renderer. On the desktop the core profile functions come straight
// from the system's libGL (Mesa and the vendor drivers export them), so no loader is needed; in the
// browser they are WebGL 2, which is OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <cstring>

namespace engine {

// True when the current context is OpenGL ES (always so in the browser).
inline bool glesContext() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}

// The shaders are written in the subset that GLSL 3.30 core and GLSL ES 3.00 share, so one source
// serves both behind the version line of the current context.
inline const char* glslVersion() {
    return glesContext() ? "#version 300 es" : "#version 330 core";
}
inline const char* shaderHeader() {
    return glesContext() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         : "#version 330 core\n";
}

}  // namespace engine
