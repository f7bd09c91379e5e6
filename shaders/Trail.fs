#version 450 core
// The trail's colour, fading out in its last second of life; it glows.
in vec4 vColor;
in float vLife;

layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outBright;

void main()
{
    vec4 colour = vec4(vColor.rgb, vColor.a * clamp(vLife, 0.0, 1.0));
    outColor = colour;
    outBright = colour;
}
