/*
 * Prints the line for a missing thing, either directly or through an object that remembers what it
 * has printed.
 */
#include "infrastructure/Missing.h"

#include <algorithm>
#include <iostream>

void ReportMissing(const std::string& behaviour, const std::string& what)
{
    std::cout << behaviour << ": no " << what << "\n";
}

void MissingReports::Report(const std::string& behaviour, const std::string& what)
{
    // Only the text of what is compared, so another behaviour name does not make it print again.
    if (std::find(reported.begin(), reported.end(), what) != reported.end())
    {
        return;
    }
    reported.push_back(what);
    ReportMissing(behaviour, what);
}
