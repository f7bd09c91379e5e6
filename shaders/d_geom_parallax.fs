#version 450 core
// Built-in meshes with a height map: parallax-shifted texture coordinates,
// a normal map, and every factor scaled by its texture.
in VertexData
{
    vec3 viewPosition;
    vec3 viewNormal;
    vec3 viewTangent;
    vec3 viewBitangent;
    vec3 worldPosition;
    vec3 worldNormal;
    vec3 worldTangent;
    vec3 worldBitangent;
    vec2 texCoord;
    vec4 shadowCoord;
} fs_in;

uniform sampler2D tex;
uniform sampler2D aoMap;
uniform sampler2D metalMap;
uniform sampler2D normalMap;
uniform sampler2D roughMap;
uniform sampler2D heightMap;
uniform vec4 color;
uniform float ao;
uniform float metal;
uniform float rough;
uniform float heightScale;
uniform vec4 viewPos;

layout(location = 0) out vec4 gColor;
layout(location = 1) out vec3 gPosition;
layout(location = 2) out vec3 gNormal;
layout(location = 3) out vec4 gShadowCoords;
layout(location = 4) out vec3 gAoMetRo;
// Attachment 5 is not sampled: it is kept at zero.
layout(location = 5) out vec3 gUnused;

vec3 SafeNormalize(vec3 v, vec3 fallback)
{
    float len = length(v);
    return len > 1e-6 ? v / len : fallback;
}

void main()
{
    vec3 T = SafeNormalize(fs_in.worldTangent, vec3(1.0, 0.0, 0.0));
    vec3 B = SafeNormalize(fs_in.worldBitangent, vec3(0.0, 1.0, 0.0));
    vec3 Nw = SafeNormalize(fs_in.worldNormal, vec3(0.0, 0.0, 1.0));
    vec3 V = transpose(mat3(T, B, Nw)) * SafeNormalize(viewPos.xyz - fs_in.worldPosition, Nw);
    float h = texture(heightMap, fs_in.texCoord).r;
    vec2 uv = fs_in.texCoord - V.xy / max(V.z, 0.05) * (h * heightScale);

    vec3 N = SafeNormalize(fs_in.viewNormal, vec3(0.0, 0.0, 1.0));
    vec3 Tv = fs_in.viewTangent;
    vec3 Bv = fs_in.viewBitangent;
    if (length(Tv) > 1e-6 && length(Bv) > 1e-6)
    {
        vec3 bent = texture(normalMap, uv).xyz * 2.0 - 1.0;
        N = SafeNormalize(mat3(normalize(Tv), normalize(Bv), N) * bent, N);
    }
    gColor = vec4(color.rgb * texture(tex, uv).rgb, color.a);
    gPosition = fs_in.viewPosition;
    gNormal = N;
    gShadowCoords = fs_in.shadowCoord;
    gAoMetRo = vec3(ao * texture(aoMap, uv).r, metal * texture(metalMap, uv).r, rough * texture(roughMap, uv).r);
    gUnused = vec3(0.0);
}
