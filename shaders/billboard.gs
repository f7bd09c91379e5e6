#version 450 core
// Each point becomes a quad of side gBillboardSize: facing gCameraPos when
// billboarded, otherwise spanned by the emitter's gRotationX and gRotationY;
// turned by gAngle degrees in its plane. Without a uniform scale the side is
// also scaled by the particle's own scale.
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

in Point
{
    vec3 position;
    vec3 scale;
    vec4 color;
} gs_in[];

out vec2 vTexCoord;
out vec4 vColor;

uniform mat4  gVP;
uniform vec3  gCameraPos;
uniform float gBillboardSize;
uniform vec3  gRotationX;
uniform vec3  gRotationY;
uniform vec3  gRotationZ;
uniform int   gBillboarded;
uniform int   gUniformScale;
uniform float gAngle;

vec3 SafeNormalize(vec3 v, vec3 fallback)
{
    float len = length(v);
    return len > 1e-6 ? v / len : fallback;
}

void Corner(vec3 centre, vec3 right, vec3 up, vec2 corner)
{
    gl_Position = gVP * vec4(centre + right * corner.x + up * corner.y, 1.0);
    vTexCoord = corner + vec2(0.5);
    vColor = gs_in[0].color;
    EmitVertex();
}

void main()
{
    vec3 centre = gs_in[0].position;
    vec3 right;
    vec3 up;
    if (gBillboarded != 0)
    {
        vec3 toCamera = SafeNormalize(gCameraPos - centre, vec3(0.0, 0.0, 1.0));
        right = SafeNormalize(cross(vec3(0.0, 1.0, 0.0), toCamera), vec3(1.0, 0.0, 0.0));
        up = cross(toCamera, right);
    }
    else
    {
        right = SafeNormalize(gRotationX, vec3(1.0, 0.0, 0.0));
        // A rotation whose y row is gone still has one from z and x.
        up = SafeNormalize(gRotationY, SafeNormalize(cross(gRotationZ, right), vec3(0.0, 1.0, 0.0)));
    }
    float angle = radians(gAngle);
    vec3 turnedRight = cos(angle) * right + sin(angle) * up;
    vec3 turnedUp = cos(angle) * up - sin(angle) * right;
    vec2 size = gUniformScale != 0 ? vec2(gBillboardSize) : gBillboardSize * gs_in[0].scale.xy;
    turnedRight *= size.x;
    turnedUp *= size.y;
    Corner(centre, turnedRight, turnedUp, vec2(-0.5, -0.5));
    Corner(centre, turnedRight, turnedUp, vec2(0.5, -0.5));
    Corner(centre, turnedRight, turnedUp, vec2(-0.5, 0.5));
    Corner(centre, turnedRight, turnedUp, vec2(0.5, 0.5));
    EndPrimitive();
}
