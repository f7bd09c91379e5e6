#pragma once

// The most bones a skinned model may have: the skinning programs' "BonesBlock"
// holds this many matrices of 64 bytes. The reader refuses a model file with
// more, and the converter writes none.
constexpr unsigned cMaxBones = 1024;
constexpr unsigned cBonesBlockBytes = cMaxBones * 64;
