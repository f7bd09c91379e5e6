#version 450 core
// Sprites: the plane mesh, its quad narrowed by aspRatio so a square sprite
// stays square on a wide window, its texture coordinates mapped into one
// atlas cell by uvMat.
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec2 aTexCoord;

uniform mat4 uVP;
uniform mat4 vMat;
uniform mat4 model;
uniform mat4 uvMat;
uniform float aspRatio;

out vec2 vTexCoord;

void main()
{
    vec3 corner = vec3(aPosition.x * aspRatio, aPosition.yz);
    vTexCoord = (uvMat * vec4(aTexCoord, 0.0, 1.0)).xy;
    gl_Position = uVP * vMat * model * vec4(corner, 1.0);
}
