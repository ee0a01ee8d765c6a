#pragma once
// Where the symbolic links of an output's name lead, in plain C++ so that the
// programs' replace helper and the Seismic Unix stand-in modules (which do not
// link Qt) follow them alike.
//
// A link written by a user names a file by its text. The links of the system's
// descriptor and process folders (/proc/self/fd/N, reached as /dev/stdout,
// /dev/stderr or /dev/fd/N too) do not: their text is a name only when it leads
// back to the same file. A pipe or socket reads "pipe:[123]", a deleted file
// "x.sgy (deleted)". Those are reached through the link itself, as the system
// opens it, never through a file named after the text.

#include <cerrno>
#include <cstdlib>
#include <string>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace suite {

struct OutputLinkEnd {
    // The name to write: a file's own name (or a new one), or, for a target
    // reached only through a link of the system's, that link.
    std::string path;
    // N when the name leads to this process's own /proc/self/fd/N, whatever
    // the descriptor holds (a pipe, socket, device or file), or when no
    // descriptor N is open (the path then does not exist). The modules write
    // through that descriptor as it was set up (a socket cannot be opened by
    // name, and a file is appended to after ">>"); the programs' replace
    // helper goes by `path`.
    int descriptor = -1;
    // A regular file reached only through a link of the system's (deleted,
    // or its name out of reach): written in place, it cannot be replaced.
    bool unnamed = false;
};

namespace outputlinks {

inline std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

inline std::string nameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

inline bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The link's text; 0 or the error number.
inline int readLinkText(const std::string& path, std::size_t sizeHint, std::string& text)
{
    text.assign((sizeHint > 0 ? sizeHint : 255) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0)
            return errno;
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return 0;
        }
        text.assign(text.size() * 2, '\0');
    }
}

// The name a link's text gives, a relative text read from the link's folder.
inline std::string linkTarget(const std::string& link, const std::string& text)
{
    if (text.empty() || text.front() == '/' || link.find('/') == std::string::npos)
        return text;
    return folderOf(link) + '/' + text;
}

// A link kept by the system in its process file system.
inline bool isSystemLink(const std::string& path)
{
    struct statfs fs {};
    return ::statfs(folderOf(path).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// N when `path` is this process's /proc/self/fd/N, or the same seen through the
// calling thread (/proc/thread-self/fd/N), else -1.
inline int ownDescriptor(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    struct stat folder {};
    if (::stat(folderOf(path).c_str(), &folder) != 0)
        return -1;
    for (const char* own : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        struct stat st {};
        if (::stat(own, &st) == 0 && sameFile(folder, st))
            return std::atoi(name.c_str());
    }
    return -1;
}

} // namespace outputlinks

// Follows `path` through its chain of links to the name that is written, as
// described above. 0, or the error number (ELOOP past 40 links, as the system).
inline int followOutputLinks(std::string path, OutputLinkEnd& end)
{
    using namespace outputlinks;
    end = OutputLinkEnd{};
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            end.path = path;  // a new file, or a descriptor not open
            if (end.descriptor < 0)
                end.descriptor = ownDescriptor(path);
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            end.path = path;
            return 0;
        }
        if (hop == 40)
            return ELOOP;
        std::string text;
        if (isSystemLink(path)) {
            if (end.descriptor < 0)
                end.descriptor = ownDescriptor(path);
            struct stat target {};
            if (::stat(path.c_str(), &target) != 0)
                return errno;
            if (S_ISREG(target.st_mode) || S_ISDIR(target.st_mode)) {
                // A file keeps its own name where the text still leads to it.
                struct stat named {};
                if (readLinkText(path, 0, text) == 0 && ::stat(linkTarget(path, text).c_str(), &named) == 0
                    && sameFile(named, target)) {
                    path = linkTarget(path, text);
                    continue;
                }
                end.path = path;
                end.unnamed = S_ISREG(target.st_mode);
                return 0;
            }
            end.path = path;
            return 0;
        }
        if (const int e = readLinkText(path, static_cast<std::size_t>(st.st_size), text))
            return e;
        path = linkTarget(path, text);
    }
}

} // namespace suite
