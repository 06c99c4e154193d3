// The one place that includes the GL headers: OpenGL ES 3.0 only, which is
// also what WebGL 2 offers, so the browser build compiles the same code.
#pragma once

#include <GLES3/gl3.h>
