#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Standard output goes to a string while one of these lives.
class CoutCapture
{
public:
    CoutCapture() : previous(std::cout.rdbuf(captured.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(previous); }

    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;

    std::string Text() const { return captured.str(); }
    void        Clear() { captured.str(""); }

private:
    std::ostringstream captured;
    std::streambuf*    previous;
};
