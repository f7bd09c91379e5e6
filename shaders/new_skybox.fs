#version 450 core
// The sky cube; what is brighter than glowThreshold glows.
in vec3 vDirection;

uniform samplerCube texCube;
uniform float glowThreshold;

layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outBright;

void main()
{
    vec3 colour = texture(texCube, vDirection).rgb;
    outColor = vec4(colour, 1.0);
    float luminance = dot(colour, vec3(0.2126, 0.7152, 0.0722));
    outBright = luminance > glowThreshold ? vec4(colour, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
}
