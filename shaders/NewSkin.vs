#version 450 core
// Models into the geometry buffer, skinned by up to four bones per vertex.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec3 aNormal;
layout(location = 3) in ivec4 aBoneIds;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec3 aTangent;
layout(location = 6) in vec3 aBitangent;

// 1024 matrices fill the 64 KiB a block may hold; ids beyond are clamped.
const int MAX_BONES = 1024;
layout(std140, binding = 0) uniform BonesBlock
{
    mat4 bones[MAX_BONES];
};

uniform int hasAnimations;
uniform mat4 viewMat;
uniform mat4 projMat;
uniform mat4 modelMat;
uniform mat4 uvScaleMat;
uniform mat4 lightSpaceMatrix;

out VertexData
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
} vs_out;

mat4 Skin()
{
    float total = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
    if (hasAnimations == 0 || total <= 0.0)
    {
        return mat4(1.0);
    }
    ivec4 ids = clamp(aBoneIds, ivec4(0), ivec4(MAX_BONES - 1));
    return bones[ids.x] * aWeights.x + bones[ids.y] * aWeights.y + bones[ids.z] * aWeights.z +
           bones[ids.w] * aWeights.w;
}

void main()
{
    mat4 model = modelMat * Skin();
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 view = viewMat * world;
    mat3 toWorld = transpose(inverse(mat3(model)));
    mat3 toView = transpose(inverse(mat3(viewMat * model)));
    vs_out.viewPosition = view.xyz;
    vs_out.viewNormal = toView * aNormal;
    vs_out.viewTangent = toView * aTangent;
    vs_out.viewBitangent = toView * aBitangent;
    vs_out.worldPosition = world.xyz;
    vs_out.worldNormal = toWorld * aNormal;
    vs_out.worldTangent = toWorld * aTangent;
    vs_out.worldBitangent = toWorld * aBitangent;
    vs_out.texCoord = (uvScaleMat * vec4(aTexCoord, 0.0, 1.0)).xy;
    vs_out.shadowCoord = lightSpaceMatrix * world;
    gl_Position = projMat * view;
}
