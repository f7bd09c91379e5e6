// Feeds one input as a scene file to LoadScene. A scene that loads is saved
// and loaded again until its file settles: the first save renumbers the
// objects into store order and writes line breaks inside values as blanks,
// which can change that order, so the second save may renumber them again;
// after that a load and a save must give the same bytes, the object
// references and the parent links included. Then the live store is cleared
// again.

#include "FuzzTree.h"

#include "runtime/FactoryInterface.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

const char* const cSceneName = "fuzz";

std::string scenePath;

std::string ReadScene()
{
    std::ifstream in(scenePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Saves the live scene over the input and loads it back.
void SaveAndLoad(Interface::FactoryInterface* factory)
{
    if (!factory->SaveScene(cSceneName, false) || !factory->LoadScene(cSceneName))
    {
        std::fprintf(stderr, "fuzz: a saved scene does not load again\n");
        std::abort();
    }
}

void ReportFirstDifference(const std::string& before, const std::string& after)
{
    std::istringstream left(before);
    std::istringstream right(after);
    for (int line = 1; left || right; ++line)
    {
        // A side that has ended reads as empty lines.
        std::string leftLine;
        std::string rightLine;
        std::getline(left, leftLine);
        std::getline(right, rightLine);
        if (leftLine != rightLine)
        {
            std::fprintf(stderr, "fuzz: a settled scene changes at line %d: \"%s\" becomes \"%s\"\n", line,
                         leftLine.c_str(), rightLine.c_str());
            return;
        }
    }
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scenePath = fuzztree::Prepare() + "/Scenes/" + cSceneName + ".txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzztree::WriteInput(scenePath, data, size);
    Interface::FactoryInterface* const factory = GetFactory();
    if (factory->LoadScene(cSceneName))
    {
        SaveAndLoad(factory);
        SaveAndLoad(factory);
        SaveAndLoad(factory);
        const std::string settled = ReadScene();
        SaveAndLoad(factory);
        const std::string again = ReadScene();
        if (again != settled)
        {
            ReportFirstDifference(settled, again);
            std::abort();
        }
    }
    fuzztree::ClearLiveScene();
    fuzztree::ResetCounters();
    return 0;
}
