#version 450 core
// The vertex colour: the trail's colour list makes the fade. It glows too.
in vec4 vColor;

layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outBright;

void main()
{
    outColor = vColor;
    outBright = vColor;
}
