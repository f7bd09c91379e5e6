#pragma once

#include <GL/glew.h>

// Colour attachments 0 to count - 1 (at most 7) of the bound draw frame
// buffer as the draw buffers.
inline void SelectAttachments(int count)
{
    static const GLenum attachments[7] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                           GL_COLOR_ATTACHMENT3, GL_COLOR_ATTACHMENT4, GL_COLOR_ATTACHMENT5,
                                           GL_COLOR_ATTACHMENT6 };
    glDrawBuffers(count, attachments);
}
