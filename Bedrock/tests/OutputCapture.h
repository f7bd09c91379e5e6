/*
 * Swaps a stream's buffer for a string's and puts the old one back on destruction, so captures of
 * the same stream must end in reverse order.
 */
#pragma once

#include <iostream>
#include <sstream>
#include <string>

// What a stream is given goes to a string while one of these lives.
class StreamCapture
{
public:
    explicit StreamCapture(std::ostream& stream) : stream(stream), previous(stream.rdbuf(captured.rdbuf())) {}
    ~StreamCapture() { stream.rdbuf(previous); }

    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    std::string Text() const { return captured.str(); }
    void        Clear() { captured.str(""); }

private:
    std::ostream&      stream;
    std::ostringstream captured;
    // Must stay declared after captured: members are initialised in this order, and this one's
    // initialiser needs captured's buffer.
    std::streambuf*    previous;
};

class CoutCapture : public StreamCapture
{
public:
    CoutCapture() : StreamCapture(std::cout) {}
};

class CerrCapture : public StreamCapture
{
public:
    CerrCapture() : StreamCapture(std::cerr) {}
};
