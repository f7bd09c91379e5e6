#version 450 core
// Trail point pairs widened into a ribbon that faces the camera: the first
// vertex of a pair (w = +1) goes to one side of the trail, the second
// (w = -1) to the other.
layout(location = 0) in vec4 aPoint;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aPrevious;
layout(location = 3) in vec4 aNext;
layout(location = 5) in float aLife;
layout(location = 6) in float aWidthScale;

uniform mat4 viewMat;
uniform mat4 projMat;
uniform vec3 camPos;
uniform float width;

out vec4 vColor;
out float vLife;

void main()
{
    vec3 point = aPoint.xyz;
    vec3 along = aNext.xyz - aPrevious.xyz;
    if (length(along) < 1e-6)
    {
        along = vec3(0.0, 1.0, 0.0);
    }
    vec3 toCamera = camPos - point;
    vec3 side = cross(normalize(along), length(toCamera) > 1e-6 ? normalize(toCamera) : vec3(0.0, 0.0, 1.0));
    if (length(side) < 1e-6)
    {
        side = vec3(1.0, 0.0, 0.0);
    }
    vec3 placed = point + normalize(side) * (aPoint.w * 0.5 * width * aWidthScale);
    vColor = aColor;
    vLife = aLife;
    gl_Position = projMat * viewMat * vec4(placed, 1.0);
}
