#version 450 core
// The light's colour, brightest where the volume faces the eye; it glows.
in vec3 vViewPosition;
in vec3 vViewNormal;

uniform vec4 color;

layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outBright;

void main()
{
    float facing = 1.0;
    if (length(vViewNormal) > 1e-6 && length(vViewPosition) > 1e-6)
    {
        facing = abs(dot(normalize(vViewNormal), normalize(-vViewPosition)));
    }
    vec3 colour = color.rgb * (0.5 + 0.5 * facing);
    outColor = vec4(colour, color.a);
    outBright = vec4(colour, color.a);
}
