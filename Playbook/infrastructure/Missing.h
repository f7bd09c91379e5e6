#pragma once

#include <string>
#include <vector>

// One line in the console when a behaviour skips a step because the scene
// lacks an object or a component it looks up: "<behaviour>: no <what>".
void ReportMissing(const std::string& behaviour, const std::string& what);

// The same line once per thing missing, for behaviours that look their
// partners up every frame.
class MissingReports
{
public:
    void                     Report(const std::string& behaviour, const std::string& what);

private:
    std::vector<std::string> reported;
};
