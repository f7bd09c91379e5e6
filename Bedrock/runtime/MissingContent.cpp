#include "runtime/MissingContent.h"

#include "runtime/FactoryInterface.h"

#include <iostream>
#include <set>
#include <utility>

namespace
{

// Kind and name of every miss said since the last scene load. Main thread.
std::set<std::pair<std::string, std::string>> said;

} // namespace

void ReportMissingContent(const std::string& kind, const std::string& name, const std::string& instead)
{
    if (!said.emplace(kind, name).second)
    {
        return;
    }
    const std::string scene = GetFactory() != nullptr ? GetFactory()->GetCurrentSceneName() : std::string();
    std::cout << (scene.empty() ? std::string() : "scene \"" + scene + "\": ") << kind << " \"" << name
              << "\" is not loaded; " << instead << std::endl;
}

void ForgetMissingContentReports()
{
    said.clear();
}
