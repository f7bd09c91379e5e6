#version 450 core
// Transparent model meshes. The transparent pass uploads no bones (binding
// 0 then holds the light block), so hasAnimations goes unread and skinned
// models show their rest pose.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexCoord;

uniform int hasAnimations;
uniform mat4 viewMat;
uniform mat4 projMat;
uniform mat4 modelMat;
uniform mat4 uvScaleMat;

out vec2 vTexCoord;

void main()
{
    vTexCoord = (uvScaleMat * vec4(aTexCoord, 0.0, 1.0)).xy;
    gl_Position = projMat * viewMat * modelMat * vec4(aPosition, 1.0);
}
