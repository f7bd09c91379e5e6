#version 450 core
// Deferred lighting: every light record against the geometry buffer, with
// the sky cube as reflection and the shadow map as occlusion. Attachment 0
// takes the lit colour, attachment 1 what is brighter than glowThreshold.
//
// Light types: 0 directional (from the light's lookAt towards it), 1 spot
// (cone between umbra and penumbra, in radians, in either order), 2 point.
// cs holds the constant, linear and quadratic distance attenuation
// 1 / (cs.x + cs.y d + cs.z d^2); cs.w > 0 is a cut-off range.
in vec2 vTexCoord;

struct LightRecord
{
    vec4  position;
    vec4  viewPosition;
    vec4  lookAt;
    vec4  viewDirection;
    vec4  diffuse;
    vec4  spareColour;
    float spareScalar;
    int   lightType;
    float umbra;
    float penumbra;
    vec4  cs;
};

// 512 records fill the 64 KiB a block may hold; the engine uploads more.
const int MAX_LIGHTS = 512;
layout(std140, binding = 0) uniform LightBlock
{
    LightRecord lights[MAX_LIGHTS];
};

uniform int numLights;
uniform sampler2D colorTex;
uniform sampler2D posTex;
uniform sampler2D nrmTex;
uniform sampler2D depthTex;
uniform sampler2D shadowMap;
uniform sampler2D shadowCoords;
uniform sampler2D aoMetRoTex;
uniform samplerCube texCube;
uniform mat4 viewMat;
uniform float glowThreshold;
// 0 lit; 1 albedo, 2 normal, 3 position, 4 ao/metal/rough, 5 shadow, 6 depth.
uniform int lightPassDebug;

layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outBright;

const float PI = 3.14159265;

vec3 SafeNormalize(vec3 v, vec3 fallback)
{
    float len = length(v);
    return len > 1e-6 ? v / len : fallback;
}

float Distribution(float NdotH, float roughness)
{
    float a = roughness * roughness;
    float a2 = a * a;
    float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
    return a2 / max(PI * d * d, 1e-6);
}

float Geometry(float NdotV, float NdotL, float roughness)
{
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    return (NdotV / (NdotV * (1.0 - k) + k)) * (NdotL / (NdotL * (1.0 - k) + k));
}

vec3 Fresnel(float cosTheta, vec3 F0)
{
    return F0 + (1.0 - F0) * pow(clamp(1.0 - cosTheta, 0.0, 1.0), 5.0);
}

// 1 where the light reaches the point, less where the shadow map is nearer.
float ShadowFactor()
{
    vec4 coords = texture(shadowCoords, vTexCoord);
    if (abs(coords.w) < 1e-6)
    {
        return 1.0;
    }
    vec3 projected = coords.xyz / coords.w * 0.5 + 0.5;
    if (any(lessThan(projected, vec3(0.0))) || any(greaterThan(projected, vec3(1.0))))
    {
        return 1.0;
    }
    float nearest = texture(shadowMap, projected.xy).r;
    // A map nothing was drawn into holds the far plane: lit.
    if (nearest >= 1.0)
    {
        return 1.0;
    }
    return projected.z - 0.002 > nearest ? 0.4 : 1.0;
}

vec3 Radiance(LightRecord light, vec3 P, vec3 N, vec3 V, vec3 albedo, float metal, float rough)
{
    vec3 L;
    float attenuation = 1.0;
    if (light.lightType == 0)
    {
        L = SafeNormalize(light.viewDirection.xyz, vec3(0.0, 0.0, 1.0));
    }
    else
    {
        vec3 toLight = light.viewPosition.xyz - P;
        float d = length(toLight);
        L = SafeNormalize(toLight, N);
        attenuation = 1.0 / max(light.cs.x + light.cs.y * d + light.cs.z * d * d, 1e-4);
        if (light.cs.w > 0.0 && d > light.cs.w)
        {
            attenuation = 0.0;
        }
        if (light.lightType == 1)
        {
            vec3 axis = SafeNormalize(-light.viewDirection.xyz, -L);
            float cosTheta = dot(-L, axis);
            float inner = cos(min(light.umbra, light.penumbra));
            float outer = cos(max(light.umbra, light.penumbra));
            attenuation *= inner - outer > 1e-4 ? smoothstep(outer, inner, cosTheta) : step(outer, cosTheta);
        }
    }
    float NdotL = max(dot(N, L), 0.0);
    float NdotV = max(dot(N, V), 1e-4);
    vec3 H = SafeNormalize(V + L, N);
    vec3 F0 = mix(vec3(0.04), albedo, metal);
    vec3 F = Fresnel(max(dot(H, V), 0.0), F0);
    vec3 specular = Distribution(max(dot(N, H), 0.0), rough) * Geometry(NdotV, NdotL, rough) * F /
                    max(4.0 * NdotV * NdotL, 1e-4);
    vec3 diffuse = (vec3(1.0) - F) * (1.0 - metal) * albedo / PI;
    return (diffuse + specular) * light.diffuse.rgb * light.diffuse.a * attenuation * NdotL;
}

void main()
{
    float depth = texture(depthTex, vTexCoord).r;
    vec4 surface = texture(colorTex, vTexCoord);
    vec3 P = texture(posTex, vTexCoord).xyz;
    vec3 N = SafeNormalize(texture(nrmTex, vTexCoord).xyz, vec3(0.0, 0.0, 1.0));
    vec3 aoMetRo = texture(aoMetRoTex, vTexCoord).rgb;
    float shadow = ShadowFactor();

    vec3 colour;
    if (depth >= 1.0)
    {
        // Nothing was drawn here: the sky comes later.
        colour = vec3(0.0);
    }
    else
    {
        vec3 albedo = surface.rgb;
        float ao = aoMetRo.r;
        float metal = clamp(aoMetRo.g, 0.0, 1.0);
        float rough = clamp(aoMetRo.b, 0.04, 1.0);
        vec3 V = SafeNormalize(-P, N);
        vec3 lit = vec3(0.0);
        int count = clamp(numLights, 0, MAX_LIGHTS);
        for (int i = 0; i < count; ++i)
        {
            lit += Radiance(lights[i], P, N, V, albedo, metal, rough);
        }
        // The view matrix is a rotation and a translation: its transpose
        // turns view directions back into the sky's world directions.
        vec3 reflected = transpose(mat3(viewMat)) * reflect(-V, N);
        float reflectivity = surface.a * mix(0.04, 1.0, metal) * (1.0 - rough);
        vec3 sky = texture(texCube, reflected).rgb * reflectivity;
        colour = vec3(0.03) * albedo * ao + lit * shadow + sky * ao;
    }

    switch (lightPassDebug)
    {
    case 1: colour = surface.rgb; break;
    case 2: colour = N * 0.5 + 0.5; break;
    case 3: colour = P; break;
    case 4: colour = aoMetRo; break;
    case 5: colour = vec3(shadow); break;
    case 6: colour = vec3(depth); break;
    default: break;
    }

    outColor = vec4(colour, 1.0);
    float luminance = dot(colour, vec3(0.2126, 0.7152, 0.0722));
    outBright = luminance > glowThreshold ? vec4(colour, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
}
