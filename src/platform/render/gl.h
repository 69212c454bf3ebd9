#pragma once
// OpenGL declarations for the renderer: the core profile functions come straight from the
// system's libGL (Mesa and the vendor drivers export them), so no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
