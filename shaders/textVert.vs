#version 450 core
// Glyph quads: (x, y) in window pixels, (s, t) in the glyph texture.
// projection scales pixels by 2 / size; the shift puts pixel 0 at -1.
layout(location = 0) in vec4 aVertex;

uniform mat4 projection;

out vec2 vTexCoord;

void main()
{
    vec4 scaled = projection * vec4(aVertex.xy, 0.0, 1.0);
    vTexCoord = aVertex.zw;
    gl_Position = vec4(scaled.xy - vec2(1.0), 0.0, 1.0);
}
