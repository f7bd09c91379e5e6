#version 450 core
// Full-screen passes: the quad's corners in normalised device coordinates.
layout(location = 0) in vec2 aCorner;

out vec2 vTexCoord;

void main()
{
    vTexCoord = aCorner * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
