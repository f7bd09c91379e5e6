#version 450 core
// A sprite tinted by flatColor. With HasMask the sprite was drawn into the
// window-sized mask target first; this draw shows that picture only where
// the mask's own texture is opaque.
in vec2 vTexCoord;

uniform sampler2D myTextureSampler;
uniform sampler2D maskTexture;
uniform int HasMask;
uniform vec4 flatColor;

out vec4 outColor;

void main()
{
    vec4 texel = texture(myTextureSampler, vTexCoord);
    if (HasMask != 0)
    {
        vec4 sprite = texelFetch(maskTexture, ivec2(gl_FragCoord.xy), 0);
        outColor = vec4(sprite.rgb, sprite.a * texel.a);
    }
    else
    {
        outColor = texel * flatColor;
    }
}
