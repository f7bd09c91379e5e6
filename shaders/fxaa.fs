#version 450 core
// Fast approximate anti-aliasing: blur along the local edge, found from the
// luma of the four diagonal neighbours, unless that leaves the local range.
in vec2 vTexCoord;

uniform sampler2D R_filterTexture;
uniform vec3 R_inverseFilterTextureSize;
uniform float R_fxaaSpanMax;
uniform float R_fxaaReduceMin;
uniform float R_fxaaReduceMul;

out vec4 outColor;

const vec3 LUMA = vec3(0.299, 0.587, 0.114);

vec3 Sample(vec2 offset)
{
    return texture(R_filterTexture, vTexCoord + offset).rgb;
}

void main()
{
    vec2 texel = R_inverseFilterTextureSize.xy;
    float lumaNW = dot(Sample(vec2(-1.0, -1.0) * texel), LUMA);
    float lumaNE = dot(Sample(vec2(1.0, -1.0) * texel), LUMA);
    float lumaSW = dot(Sample(vec2(-1.0, 1.0) * texel), LUMA);
    float lumaSE = dot(Sample(vec2(1.0, 1.0) * texel), LUMA);
    float lumaM = dot(Sample(vec2(0.0)), LUMA);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));

    vec2 direction = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * R_fxaaReduceMul, R_fxaaReduceMin);
    float scale = 1.0 / (min(abs(direction.x), abs(direction.y)) + reduce);
    direction = clamp(direction * scale, vec2(-R_fxaaSpanMax), vec2(R_fxaaSpanMax)) * texel;

    vec3 inner = 0.5 * (Sample(direction * (1.0 / 3.0 - 0.5)) + Sample(direction * (2.0 / 3.0 - 0.5)));
    vec3 outer = inner * 0.5 + 0.25 * (Sample(direction * -0.5) + Sample(direction * 0.5));
    float lumaOuter = dot(outer, LUMA);
    outColor = vec4((lumaOuter < lumaMin || lumaOuter > lumaMax) ? inner : outer, 1.0);
}
