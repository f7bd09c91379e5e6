#version 450 core
// One direction of a separable Gaussian blur.
in vec2 vTexCoord;

uniform sampler2D image;
uniform bool horizontal;

out vec4 outColor;

const float WEIGHTS[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 stride = horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec3 sum = texture(image, vTexCoord).rgb * WEIGHTS[0];
    for (int i = 1; i < 5; ++i)
    {
        sum += texture(image, vTexCoord + stride * float(i)).rgb * WEIGHTS[i];
        sum += texture(image, vTexCoord - stride * float(i)).rgb * WEIGHTS[i];
    }
    outColor = vec4(sum, 1.0);
}
