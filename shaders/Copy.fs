#version 450 core
// Bright pass: what lies above the threshold feeds the lens flare.
in vec2 vTexCoord;

uniform sampler2D image;
uniform float FlareThreshold;

out vec4 outColor;

void main()
{
    vec3 colour = texture(image, vTexCoord).rgb;
    outColor = vec4(max(colour - vec3(FlareThreshold), vec3(0.0)), 1.0);
}
