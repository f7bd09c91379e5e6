/*
 * Saves text by building it in memory, writing it to a uniquely named file beside the target and
 * renaming that over the target, so the path holds either the old content or the new. Reading
 * passes through one gate: OpenRegularFile checks kind and size, then ReadInto measures the open
 * stream again and fills the caller's buffer. Failures come back as text, worded from errno where
 * a system call failed.
 */
#include "platform/SafeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <system_error>

namespace
{

const std::size_t cSavingSuffixLength = std::char_traits<char>::length(cSavingSuffix);

// write may take only part of the text, so the loop goes on from done until all is taken. On
// false, errno holds the reason for the caller's message.
bool WriteAll(int file, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written = ::write(file, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written == 0)
        {
            // Nothing taken and no error: the device is full.
            errno = ENOSPC;
        }
        if (written <= 0)
        {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A replaced file keeps its permissions; a new one is readable by all, as a
// plain stream would have made it.
mode_t ModeFor(const std::string& path)
{
    struct stat existing {};
    // lstat does not follow a link, so a link at path gives 0644 and not its target's mode: the
    // rename replaces the link itself.
    if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    {
        return existing.st_mode & 07777;
    }
    return 0644;
}

bool Refuse(std::string* fault, const std::string& path, const std::string& reason)
{
    if (fault != nullptr)
    {
        *fault = "cannot save \"" + path + "\": " + reason;
    }
    return false;
}

// Either byte container, read whole; the length is measured on the open
// file, which may have grown since it was looked at.
template<typename Bytes>
std::string ReadInto(const std::string& path, Bytes& bytes)
{
    // Cleared before anything can fail, so a failed read never leaves the caller with old content.
    bytes.clear();
    std::ifstream in;
    const std::string fault = OpenRegularFile(path, in);
    if (!fault.empty())
    {
        return fault;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0 || static_cast<std::uintmax_t>(size) > cLargestReadFile)
    {
        return "\"" + path + "\" cannot be measured or grew past the " +
               std::to_string(cLargestReadFile / (1024 * 1024)) + " MB a file may have";
    }
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    {
        bytes.clear();
        return "cannot read \"" + path + "\"";
    }
    return "";
}

} // namespace

bool WriteFileReplacing(const std::string& path, const std::function<void(std::ostream&)>& write,
                        std::string* fault)
{
    std::ostringstream text;
    write(text);
    if (!text)
    {
        return Refuse(fault, path, "its text could not be made");
    }
    std::string temporary = path + ".XXXXXX" + cSavingSuffix;
    // mkstemps needs the suffix length to find the X characters before it: "a.txt" becomes
    // "a.txt.XXXXXX.saving", with 7 for ".saving".
    const int file = ::mkstemps(temporary.data(), static_cast<int>(cSavingSuffixLength));
    if (file < 0)
    {
        return Refuse(fault, path, std::strerror(errno));
    }
    // The first error is the one that tells: the later calls only tidy up.
    int error = 0;
    // mkstemps makes the file accessible to its owner alone, so the mode is set here. fsync comes
    // before the rename, so that path is not switched to data still waiting to reach the disk.
    if (::fchmod(file, ModeFor(path)) != 0 || !WriteAll(file, text.str()) || ::fsync(file) != 0)
    {
        // Kept at once, because close and unlink may overwrite errno.
        error = errno;
    }
    if (::close(file) != 0 && error == 0)
    {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) == 0)
    {
        return true;
    }
    if (error == 0)
    {
        error = errno;
    }
    ::unlink(temporary.c_str());
    return Refuse(fault, path, std::strerror(error));
}

int LongestSavedFileName()
{
    // With Linux's NAME_MAX of 255 this is 255 - 7 - 7 = 241 bytes.
    return NAME_MAX - cSavingInfixLength - static_cast<int>(cSavingSuffixLength);
}

std::string OpenRegularFile(const std::string& path, std::ifstream& in)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
    {
        return "cannot open \"" + path + "\": " + std::strerror(errno);
    }
    // Tested before the open, because opening a named pipe for reading would block until a writer
    // came.
    if (!S_ISREG(status.st_mode))
    {
        return "\"" + path + "\" is not a regular file";
    }
    if (static_cast<std::uintmax_t>(status.st_size) > cLargestReadFile)
    {
        return "\"" + path + "\" holds " + std::to_string(status.st_size) + " bytes, more than the "
             + std::to_string(cLargestReadFile / (1024 * 1024)) + " MB a file may have";
    }
    in.open(path, std::ios::in | std::ios::binary);
    if (!in.is_open())
    {
        return "cannot open \"" + path + "\": " + std::strerror(errno);
    }
    return "";
}

std::string ReadRegularFile(const std::string& path, std::string& bytes)
{
    return ReadInto(path, bytes);
}

std::string ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    return ReadInto(path, bytes);
}

bool IsSavingName(const std::string& name)
{
    // The length test must come first: for a shorter name the subtraction would wrap around and
    // compare would throw. The bare suffix counts as a saving name too.
    return name.size() >= cSavingSuffixLength
        && name.compare(name.size() - cSavingSuffixLength, std::string::npos, cSavingSuffix) == 0;
}
