#version 450 core
// The particle texture in the emitter's colour, or in the particle's own
// when the colour is not uniform; lit colour and glow alike.
in vec2 vTexCoord;
in vec4 vColor;

uniform sampler2D gColorMap;
uniform vec4 gColor;
uniform int gColorUniform;

layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outBright;

void main()
{
    vec4 tint = gColorUniform != 0 ? gColor : vColor;
    vec4 colour = texture(gColorMap, vTexCoord) * tint;
    outColor = colour;
    outBright = colour;
}
