#version 450 core
// The material colour over its texture; its alpha is the blend alpha. The
// glow behind is dimmed by the same alpha.
in vec2 vTexCoord;

uniform vec4 Color;
uniform sampler2D gColorMap;

layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outBright;

void main()
{
    vec4 colour = texture(gColorMap, vTexCoord) * Color;
    outColor = colour;
    outBright = vec4(0.0, 0.0, 0.0, colour.a);
}
