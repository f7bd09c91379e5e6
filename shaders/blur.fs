#version 450 core
// One direction of a separable nine-tap Gaussian blur, read in five taps:
// linear filtering between two texels weighs both at once. The taps step in
// texels of the target. Reading a source twice the target's size, each tap
// is the mean of the two by two source texels around it (the source is read
// with linear filtering), so no thin line falls between the taps. When
// paired, image2 is blurred the same way into the second target.
in vec2 vTexCoord;

uniform sampler2D image;
uniform sampler2D image2;
uniform bool horizontal;
uniform bool paired;

layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outColor2;

const float CENTRE = 0.227027;
const float OFFSETS[2] = float[](1.3846153846, 3.2307692308);
const float WEIGHTS[2] = float[](0.3162162162, 0.0702702703);

vec3 Tap(sampler2D source, vec2 uv, bool larger, vec2 along)
{
    if (!larger)
    {
        return texture(source, uv).rgb;
    }
    return 0.5 * (texture(source, uv - along).rgb + texture(source, uv + along).rgb);
}

vec3 Blurred(sampler2D source, vec2 texel)
{
    vec2 sourceTexel = 1.0 / vec2(textureSize(source, 0));
    bool larger = sourceTexel.x < 0.75 * texel.x;
    vec2 stride = horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    // Half a source texel along the pass, either side of a tap.
    vec2 along = horizontal ? vec2(0.5 * sourceTexel.x, 0.0) : vec2(0.0, 0.5 * sourceTexel.y);
    vec3 sum = Tap(source, vTexCoord, larger, along) * CENTRE;
    for (int i = 0; i < 2; ++i)
    {
        sum += Tap(source, vTexCoord + stride * OFFSETS[i], larger, along) * WEIGHTS[i];
        sum += Tap(source, vTexCoord - stride * OFFSETS[i], larger, along) * WEIGHTS[i];
    }
    return sum;
}

void main()
{
    vec2 texel = abs(vec2(dFdx(vTexCoord.x), dFdy(vTexCoord.y)));
    outColor = vec4(Blurred(image, texel), 1.0);
    outColor2 = paired ? vec4(Blurred(image2, texel), 1.0) : vec4(0.0);
}
