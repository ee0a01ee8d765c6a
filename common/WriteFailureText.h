#pragma once
// The words of a failed write, in plain C++ so that the Seismic Unix stand-in
// modules (which do not link Qt) say it as the programs do:
//   "<target>: cannot be written (<reason>)" and what became of the target.

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace suite {

// What a failed write left at the target.
enum class TargetLeft {
    Unchanged,        // an existing file keeps its old bytes
    NotCreated,       // there was no file and none was made
    NothingWritten,   // a FIFO, device or folder that got nothing
    Incomplete,       // a FIFO or device that got part of the data
};

// The system's text for an error number, in plain words for the usual ones of
// a write.
inline std::string writeErrorWords(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return "the disk is full";
    case EFBIG:
        return "the file size limit was reached";
    case EDQUOT:
        return "the disk quota is used up";
    default:
        return std::strerror(errnum);
    }
}

inline std::string writeFailureWords(std::string_view target, std::string_view reason, TargetLeft left)
{
    std::string text(target);
    text += ": cannot be written (";
    text += reason;
    text += ')';
    switch (left) {
    case TargetLeft::Unchanged:
        return text + "; the original is unchanged.";
    case TargetLeft::NotCreated:
        return text + "; no file was created.";
    case TargetLeft::Incomplete:
        return text + "; the output is incomplete.";
    case TargetLeft::NothingWritten:
        break;
    }
    return text + '.';
}

} // namespace suite
