#include "factory/graphics/Graphics.h"

#include <GL/glew.h>

#include <algorithm>

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

void graphics::AddLines(const std::vector<LineSegment>& segments, ZMatrix4 model, ZVector4 colour)
{
    lineBatches.push_back(segments);
    lineModels.push_back(model);
    lineColors.push_back(colour);
}

void graphics::ClearLines()
{
    lineBatches.clear();
    lineModels.clear();
    lineColors.clear();
}

void graphics::DrawLines(const std::vector<LineSegment>& segments, const ZMatrix4& model, const ZVector4& colour)
{
    if (!HasContext() || segments.empty())
    {
        return;
    }
    glBindVertexArray(lineVAO);
    std::vector<ZVector3> points;
    points.reserve(segments.size() * 2);
    for (const LineSegment& segment : segments)
    {
        points.push_back(segment.start);
        points.push_back(segment.end);
    }
    glBindBuffer(GL_ARRAY_BUFFER, lineVBO);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(ZVector3)), points.data(),
                 GL_STATIC_DRAW);
    const Shader& program = programs["drawLines"];
    program.SetMat4("mMat", model);
    program.SetVec4("color", colour.x / 255.0f, colour.y / 255.0f, colour.z / 255.0f, colour.w / 255.0f);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(ZVector3)), nullptr);
    glLineWidth(1.0f);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(points.size()));
}

// Every queued batch over what the frame drew, then the queue is emptied,
// so batches never outlive their frame.
void graphics::DrawLineBatches()
{
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    const Shader& program = programs["drawLines"];
    program.Use();
    program.SetMat4("vMat", view);
    program.SetMat4("projMat", projection);
    // Physics fills the three lists directly; a batch missing a model or a
    // colour is not drawn.
    const size_t batches = std::min(lineBatches.size(), std::min(lineModels.size(), lineColors.size()));
    for (size_t j = 0; j < batches; ++j)
    {
        DrawLines(lineBatches[j], lineModels[j], lineColors[j]);
    }
    ClearLines();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}
