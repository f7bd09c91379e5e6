#include "infrastructure/Missing.h"

#include <iostream>

void ReportMissing(const std::string& behaviour, const std::string& what)
{
    std::cout << behaviour << ": no " << what << "\n";
}
