#version 450 core
// Bright pass: what lies above the threshold feeds the lens flare. Into a
// smaller target, each texel is the mean of the full-size texels it covers,
// each cut at the threshold first, so thin bright lines keep their share.
in vec2 vTexCoord;

uniform sampler2D image;
uniform float FlareThreshold;

out vec4 outColor;

void main()
{
    ivec2 size = textureSize(image, 0);
    ivec2 span = max(ivec2(round(vec2(size) * abs(vec2(dFdx(vTexCoord.x), dFdy(vTexCoord.y))))), ivec2(1));
    ivec2 base = ivec2(gl_FragCoord.xy) * span;
    vec3 sum = vec3(0.0);
    for (int y = 0; y < span.y; ++y)
    {
        for (int x = 0; x < span.x; ++x)
        {
            vec3 colour = texelFetch(image, min(base + ivec2(x, y), size - 1), 0).rgb;
            sum += max(colour - vec3(FlareThreshold), vec3(0.0));
        }
    }
    outColor = vec4(sum / float(span.x * span.y), 1.0);
}
