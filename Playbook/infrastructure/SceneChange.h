#pragma once

#include <string>

// How a behaviour ends its stage: the scene becomes the level manager's
// wanted scene and the factory loads it at the end of the frame.
void RequestScene(const std::string& scene);
