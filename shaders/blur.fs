#version 450 core
// One direction of a separable nine-tap Gaussian blur, read in five taps:
// linear filtering between two texels weighs both at once. The taps step in
// texels of the target. Reading a source twice the target's size, each tap
// is the mean of the two by two source texels around it (the source is read
// with linear filtering), so no thin line falls between the taps.
in vec2 vTexCoord;

uniform sampler2D image;
uniform bool horizontal;

out vec4 outColor;

const float CENTRE = 0.227027;
const float OFFSETS[2] = float[](1.3846153846, 3.2307692308);
const float WEIGHTS[2] = float[](0.3162162162, 0.0702702703);

vec2 along;
bool larger;

vec3 Tap(vec2 uv)
{
    if (!larger)
    {
        return texture(image, uv).rgb;
    }
    return 0.5 * (texture(image, uv - along).rgb + texture(image, uv + along).rgb);
}

void main()
{
    vec2 texel = abs(vec2(dFdx(vTexCoord.x), dFdy(vTexCoord.y)));
    vec2 sourceTexel = 1.0 / vec2(textureSize(image, 0));
    larger = sourceTexel.x < 0.75 * texel.x;
    vec2 stride = horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    // Half a source texel along the pass, either side of a tap.
    along = horizontal ? vec2(0.5 * sourceTexel.x, 0.0) : vec2(0.0, 0.5 * sourceTexel.y);
    vec3 sum = Tap(vTexCoord) * CENTRE;
    for (int i = 0; i < 2; ++i)
    {
        sum += Tap(vTexCoord + stride * OFFSETS[i]) * WEIGHTS[i];
        sum += Tap(vTexCoord - stride * OFFSETS[i]) * WEIGHTS[i];
    }
    outColor = vec4(sum, 1.0);
}
