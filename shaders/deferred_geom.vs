#version 450 core
// Built-in meshes into the geometry buffer: positions and normals in view
// space for the lighting pass, in world space for parallax.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTangent;
layout(location = 3) in vec3 aBitangent;
layout(location = 4) in vec2 aTexCoord;

uniform mat4 mvMat;
uniform mat4 normalMat;
uniform mat4 modelMat;
uniform mat4 projMat;
uniform mat4 normalWorldMat;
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

void main()
{
    vec4 world = modelMat * vec4(aPosition, 1.0);
    vec4 view = mvMat * vec4(aPosition, 1.0);
    mat3 toView = mat3(normalMat);
    mat3 toWorld = mat3(normalWorldMat);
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
