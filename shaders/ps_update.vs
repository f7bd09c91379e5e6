#version 450 core
// One particle record, passed on to the update.
layout(location = 0) in float aType;
layout(location = 1) in vec3 aPosition;
layout(location = 2) in vec3 aScale;
layout(location = 3) in vec3 aVelocity;
layout(location = 4) in float aAge;
layout(location = 5) in vec4 aColor;

out Particle
{
    float type;
    vec3  position;
    vec3  scale;
    vec3  velocity;
    float age;
    vec4  color;
} vs_out;

void main()
{
    vs_out.type = aType;
    vs_out.position = aPosition;
    vs_out.scale = aScale;
    vs_out.velocity = aVelocity;
    vs_out.age = aAge;
    vs_out.color = aColor;
}
