#version 450 core
// Lens-flare ghosts of the blurred bright pass, mirrored through the centre,
// and a halo ring of the brightest scene colour.
in vec2 vTexCoord;

uniform sampler2D image;
uniform sampler2D bright;
uniform int uGhosts;
uniform float uGhostDispersal;
uniform float uHaloWidth;
uniform float uDistortion;

out vec4 outColor;

// Each channel a little apart along the flare's direction; without
// distortion one read serves all three.
vec3 Distorted(sampler2D source, vec2 uv, vec2 direction, vec3 spread)
{
    if (uDistortion == 0.0)
    {
        return texture(source, uv).rgb;
    }
    return vec3(texture(source, uv + direction * spread.r).r,
                texture(source, uv + direction * spread.g).g,
                texture(source, uv + direction * spread.b).b);
}

void main()
{
    vec2 uv = vec2(1.0) - vTexCoord;
    vec2 ghostVector = (vec2(0.5) - uv) * uGhostDispersal;
    float ghostLength = length(ghostVector);
    vec2 direction = ghostLength > 1e-6 ? ghostVector / ghostLength : vec2(0.0);
    // The spread is in texels of the full-size scene, not of a smaller blur.
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec3 spread = vec3(-texel.x * uDistortion, 0.0, texel.x * uDistortion);

    vec3 result = vec3(0.0);
    int ghosts = clamp(uGhosts, 0, 32);
    for (int i = 0; i < ghosts; ++i)
    {
        vec2 offset = fract(uv + ghostVector * float(i));
        float weight = pow(max(1.0 - length(vec2(0.5) - offset) / 0.70710678, 0.0), 10.0);
        result += Distorted(bright, offset, direction, spread) * weight;
    }

    vec2 haloUv = fract(uv + direction * uHaloWidth);
    float haloWeight = pow(max(1.0 - length(vec2(0.5) - haloUv) / 0.70710678, 0.0), 5.0);
    // Into a smaller target, the halo is the mean over the full-size texels
    // one texel covers, each cut at 1 first, so thin bright lines keep theirs.
    int span = max(int(round(float(textureSize(image, 0).x) * abs(dFdx(vTexCoord.x)))), 1);
    vec3 halo = vec3(0.0);
    for (int y = 0; y < span; ++y)
    {
        for (int x = 0; x < span; ++x)
        {
            vec2 offset = (vec2(float(x), float(y)) + 0.5 - 0.5 * float(span)) * texel;
            halo += max(Distorted(image, haloUv + offset, direction, spread) - vec3(1.0), vec3(0.0));
        }
    }
    result += halo / float(span * span) * haloWeight;

    outColor = vec4(result, 1.0);
}
