#version 450 core
// A light's volume mesh (a built-in mesh) in view space.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;

uniform mat4 mvMat;
uniform mat4 normalMat;
uniform mat4 projMat;

out vec3 vViewPosition;
out vec3 vViewNormal;

void main()
{
    vec4 view = mvMat * vec4(aPosition, 1.0);
    vViewPosition = view.xyz;
    vViewNormal = mat3(normalMat) * aNormal;
    gl_Position = projMat * view;
}
