#version 450 core
// Material surfaces into the geometry buffer. Each t_ switch blends its
// factor towards its texture; a height map shifts the texture coordinates
// along the view direction (parallax), a normal map bends the normal.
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

uniform vec4 color;
uniform float ao;
uniform float metal;
uniform float rough;
uniform float t_color;
uniform float t_ao;
uniform float t_metal;
uniform float t_rough;
uniform sampler2D tex;
uniform sampler2D aoMap;
uniform sampler2D metalMap;
uniform sampler2D roughMap;
uniform sampler2D normalMap;
uniform sampler2D heightMap;
uniform bool hasNormalMap;
uniform bool hasHeightMap;
uniform float heightScale;
uniform vec4 viewPos;
uniform bool GammaCorrect;

layout(location = 0) out vec4 gColor;
layout(location = 1) out vec3 gPosition;
layout(location = 2) out vec3 gNormal;
layout(location = 3) out vec4 gShadowCoords;
layout(location = 4) out vec3 gAoMetRo;
// Attachment 5 is not sampled: it is kept at zero.
layout(location = 5) out vec3 gUnused;

vec2 Parallax(vec2 uv)
{
    vec3 T = fs_in.worldTangent;
    vec3 B = fs_in.worldBitangent;
    vec3 N = fs_in.worldNormal;
    if (length(T) < 1e-6 || length(B) < 1e-6 || length(N) < 1e-6)
    {
        return uv;
    }
    vec3 toEye = viewPos.xyz - fs_in.worldPosition;
    if (length(toEye) < 1e-6)
    {
        return uv;
    }
    vec3 V = transpose(mat3(normalize(T), normalize(B), normalize(N))) * normalize(toEye);
    float h = texture(heightMap, uv).r;
    return uv - V.xy / max(V.z, 0.05) * (h * heightScale);
}

void main()
{
    vec2 uv = hasHeightMap ? Parallax(fs_in.texCoord) : fs_in.texCoord;
    vec3 albedo = texture(tex, uv).rgb;
    if (GammaCorrect)
    {
        albedo = pow(albedo, vec3(2.2));
    }
    vec3 N = normalize(fs_in.viewNormal);
    if (hasNormalMap && length(fs_in.viewTangent) > 1e-6 && length(fs_in.viewBitangent) > 1e-6)
    {
        vec3 bent = texture(normalMap, uv).xyz * 2.0 - 1.0;
        N = normalize(mat3(normalize(fs_in.viewTangent), normalize(fs_in.viewBitangent), N) * bent);
    }
    gColor = vec4(mix(color.rgb, albedo, t_color), color.a);
    gPosition = fs_in.viewPosition;
    gNormal = N;
    gShadowCoords = fs_in.shadowCoord;
    gAoMetRo = vec3(mix(ao, texture(aoMap, uv).r, t_ao), mix(metal, texture(metalMap, uv).r, t_metal),
                    mix(rough, texture(roughMap, uv).r, t_rough));
    gUnused = vec3(0.0);
}
