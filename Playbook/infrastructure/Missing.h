#pragma once

#include <string>

// One line in the console when a behaviour skips a step because the scene
// lacks an object or a component it looks up: "<behaviour>: no <what>".
void ReportMissing(const std::string& behaviour, const std::string& what);
