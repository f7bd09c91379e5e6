#version 450 core
// The plain geometry program: an untextured white surface.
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

layout(location = 0) out vec4 gColor;
layout(location = 1) out vec3 gPosition;
layout(location = 2) out vec3 gNormal;
layout(location = 3) out vec4 gShadowCoords;
layout(location = 4) out vec3 gAoMetRo;
// Attachment 5 is not sampled: it is kept at zero.
layout(location = 5) out vec3 gUnused;

void main()
{
    gColor = vec4(1.0, 1.0, 1.0, 0.0);
    gPosition = fs_in.viewPosition;
    gNormal = normalize(fs_in.viewNormal);
    gShadowCoords = fs_in.shadowCoord;
    gAoMetRo = vec3(1.0, 0.0, 0.5);
    gUnused = vec3(0.0);
}
