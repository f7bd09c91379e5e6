#version 450 core
// The particles written by the update, as points.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aScale;
layout(location = 2) in vec4 aColor;

out Point
{
    vec3 position;
    vec3 scale;
    vec4 color;
} vs_out;

void main()
{
    vs_out.position = aPosition;
    vs_out.scale = aScale;
    vs_out.color = aColor;
}
