#version 450 core
// Depth as the fixed light sees it.
layout(location = 0) in vec3 aPosition;

uniform mat4 lightSpaceMatrix;
uniform mat4 modelMat;

void main()
{
    gl_Position = lightSpaceMatrix * modelMat * vec4(aPosition, 1.0);
}
