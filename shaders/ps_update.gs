#version 450 core
// One update step of the particle records, captured by transform feedback.
// Every pass adds gDeltaTimeMillis to each age. Type 0 is the launcher: when
// its age reaches gLauncherLifetime it emits one particle (Type 1, age 0)
// and starts again at 0, except while gTimeUp is 1. A particle goes when its
// age reaches gShellLifetime and moves by its velocity times gSpeed times
// 0.01 a pass.
layout(points) in;
layout(points, max_vertices = 2) out;

in Particle
{
    float type;
    vec3  position;
    vec3  scale;
    vec3  velocity;
    float age;
    vec4  color;
} gs_in[];

out float Type1;
out vec3  Position1;
out vec3  Scale1;
out vec3  Velocity1;
out float Age1;
out vec4  Color1;

uniform sampler1D gRandomTexture;
uniform float gLauncherLifetime;
uniform vec3  gPosition;
uniform vec3  gScale;
uniform float gShellLifetime;
uniform float gSpeed;
uniform vec3  gVelocity;
uniform float gTime;
uniform float gDeltaTimeMillis;
uniform float gRadius;
uniform float gVariation;
uniform int   gScaleUp;
uniform vec3  gScaleDecaySpeed;
uniform vec4  gColor;
uniform vec4  gColorDiff;
// Seconds.
uniform float gColorLifeTime;
uniform float gTimeUp;

// A texel of the random texture, each channel in [0, 1].
vec3 Random(float offset)
{
    return texture(gRandomTexture, gTime * 0.001 + offset).xyz;
}

void Emit(float type, vec3 position, vec3 scale, vec3 velocity, float age, vec4 color)
{
    Type1 = type;
    Position1 = position;
    Scale1 = scale;
    Velocity1 = velocity;
    Age1 = age;
    Color1 = color;
    EmitVertex();
    EndPrimitive();
}

// A point within gRadius of the launcher, in a direction of the texture.
vec3 StartPosition()
{
    vec3 direction = Random(0.13) * 2.0 - 1.0;
    direction = length(direction) > 1e-4 ? normalize(direction) : vec3(0.0, 1.0, 0.0);
    return gPosition + direction * (gRadius * Random(0.47).x);
}

void main()
{
    float age = gs_in[0].age + gDeltaTimeMillis;
    if (gs_in[0].type == 0.0)
    {
        // The launcher goes first: a full buffer then drops particles, never it.
        bool fire = age >= gLauncherLifetime && gTimeUp < 0.5;
        Emit(0.0, gPosition, gScale, gVelocity, fire ? 0.0 : age, gColor);
        if (fire)
        {
            vec3 velocity = gVelocity + (Random(0.71) * 2.0 - 1.0) * gVariation;
            Emit(1.0, StartPosition(), gScale, velocity, 0.0, gColor);
        }
        return;
    }
    if (age >= gShellLifetime)
    {
        return;
    }
    float seconds = gDeltaTimeMillis / 1000.0;
    vec3 scale = gs_in[0].scale;
    scale = gScaleUp != 0 ? scale + gScaleDecaySpeed * seconds : max(scale - gScaleDecaySpeed * seconds, vec3(0.0));
    vec4 color = gs_in[0].color;
    if (gColorLifeTime > 0.0)
    {
        color = gColor + gColorDiff * clamp(age / 1000.0 / gColorLifeTime, 0.0, 1.0);
    }
    vec3 position = gs_in[0].position + gs_in[0].velocity * gSpeed * 0.01;
    Emit(gs_in[0].type, position, scale, gs_in[0].velocity, age, color);
}
