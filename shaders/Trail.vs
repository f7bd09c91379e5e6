#version 450 core
// Trail point pairs widened into a ribbon that faces the camera: the first
// vertex of a pair (w = +1) goes width times its scale to one side, the
// second (w = -1) as far to the other, along the cross product of the
// strip's direction and the direction to the camera.
layout(location = 0) in vec4 aPoint;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aPrevious;
layout(location = 3) in vec4 aNext;
layout(location = 6) in float aWidthScale;

uniform mat4 viewMat;
uniform mat4 projMat;
uniform vec3 camPos;
uniform float width;

out vec4 vColor;

void main()
{
    vec3 point = aPoint.xyz;
    vec3 along = aNext.xyz - aPrevious.xyz;
    // A lone pair has no direction yet: it stays a line of no width.
    vec3 side = vec3(0.0);
    vec3 toCamera = camPos - point;
    if (length(along) > 1e-6 && length(toCamera) > 1e-6)
    {
        vec3 across = cross(normalize(along), normalize(toCamera));
        if (length(across) > 1e-6)
        {
            side = normalize(across);
        }
    }
    vec3 placed = point + side * (aPoint.w * width * aWidthScale);
    vColor = aColor;
    gl_Position = projMat * viewMat * vec4(placed, 1.0);
}
