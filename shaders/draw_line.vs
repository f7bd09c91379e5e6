#version 450 core
// Debug line end points.
layout(location = 0) in vec3 aPosition;

uniform mat4 vMat;
uniform mat4 projMat;
uniform mat4 mMat;

void main()
{
    gl_Position = projMat * vMat * mMat * vec4(aPosition, 1.0);
}
