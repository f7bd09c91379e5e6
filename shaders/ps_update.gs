#version 450 core
// One update step of the particle records, captured by transform feedback.
// Type 0 is the launcher: every gLauncherLifetime it emits one particle
// until gTimeUp; other records live gShellLifetime. Ages count the
// gDeltaTimeMillis step in milliseconds; velocities are per second.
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

// A random vector in [-1, 1] per channel.
vec3 Random(float offset)
{
    return texture(gRandomTexture, gTime * 0.001 + offset).xyz * 2.0 - 1.0;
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

void main()
{
    float age = gs_in[0].age + gDeltaTimeMillis;
    if (gs_in[0].type == 0.0)
    {
        if (age >= gLauncherLifetime && gTimeUp < 0.5)
        {
            vec3 position = gPosition + Random(0.13) * gRadius;
            vec3 velocity = (gVelocity + Random(0.71) * gVariation) * gSpeed;
            Emit(1.0, position, gScale, velocity, 0.0, gColor);
            age = 0.0;
        }
        Emit(0.0, gPosition, gScale, gVelocity, age, gColor);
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
    Emit(gs_in[0].type, gs_in[0].position + gs_in[0].velocity * seconds, scale, gs_in[0].velocity, age, color);
}
