#version 450 core
// The glyph's coverage (its red channel) as alpha, in the text colour.
in vec2 vTexCoord;

uniform sampler2D text;
uniform vec4 textColor;

out vec4 outColor;

void main()
{
    outColor = textColor * vec4(1.0, 1.0, 1.0, texture(text, vTexCoord).r);
}
