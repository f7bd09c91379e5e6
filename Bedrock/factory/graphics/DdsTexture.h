#pragma once

#include <cstdint>

// A 2D texture with every level of the DDS file at path; 0, with one line on
// standard error naming the file and the reason, when the file is missing,
// malformed or of a format the renderer does not take.
uint32_t LoadDDS(const char* path);

// The skybox cube map from the six DXT faces under "../images/DDS/"; 0, with
// one line, when a face is missing, malformed, not DXT, not square or not
// the size and format of the first.
uint32_t LoadCubeMap();
