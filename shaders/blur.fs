#version 450 core
// One direction of a separable nine-tap Gaussian blur, read in five taps:
// linear filtering between two texels weighs both at once.
in vec2 vTexCoord;

uniform sampler2D image;
uniform bool horizontal;

out vec4 outColor;

const float CENTRE = 0.227027;
const float OFFSETS[2] = float[](1.3846153846, 3.2307692308);
const float WEIGHTS[2] = float[](0.3162162162, 0.0702702703);

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 stride = horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec3 sum = texture(image, vTexCoord).rgb * CENTRE;
    for (int i = 0; i < 2; ++i)
    {
        sum += texture(image, vTexCoord + stride * OFFSETS[i]).rgb * WEIGHTS[i];
        sum += texture(image, vTexCoord - stride * OFFSETS[i]).rgb * WEIGHTS[i];
    }
    outColor = vec4(sum, 1.0);
}
