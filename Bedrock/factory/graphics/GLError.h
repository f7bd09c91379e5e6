#pragma once

// Drains the OpenGL error queue: one line on standard error per pending
// error, "GL_" and its name, " - ", then the calling file and line.
void CheckGLError(const char* file, int line);

// The caller's own file and line.
#define CHECK_GL_ERROR() CheckGLError(__FILE__, __LINE__)
