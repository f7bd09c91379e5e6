#version 450 core
// The update draws nothing: rasterizer discard is on.
void main()
{
}
