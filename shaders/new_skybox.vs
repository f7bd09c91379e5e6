#version 450 core
// The sky mesh around the eye: the view's rotation only, drawn at the far
// plane. The sky is never skinned, so hasAnimations goes unread.
layout(location = 0) in vec3 aPosition;

uniform int hasAnimations;
uniform mat4 viewMat;
uniform mat4 projMat;
uniform mat4 modelMat;

out vec3 vDirection;

void main()
{
    vec4 world = modelMat * vec4(aPosition, 1.0);
    vDirection = world.xyz;
    vec4 clip = projMat * mat4(mat3(viewMat)) * world;
    gl_Position = clip.xyww;
}
