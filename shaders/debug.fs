#version 450 core
// Composite: scene, glow and lens flare, tone-mapped into the 8-bit target.
in vec2 vTexCoord;

uniform sampler2D image;
uniform sampler2D bright;
uniform sampler2D uLensFlareTex;
uniform float LensAlpha;

out vec4 outColor;

void main()
{
    vec3 hdr = texture(image, vTexCoord).rgb + texture(bright, vTexCoord).rgb +
               texture(uLensFlareTex, vTexCoord).rgb * LensAlpha;
    vec3 mapped = hdr / (hdr + vec3(1.0));
    outColor = vec4(pow(mapped, vec3(1.0 / 2.2)), 1.0);
}
