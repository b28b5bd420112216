// Writing a whole file at a path: a document the user named on the command
// line or in a dialog, or one of the program's own files.
//
// An ordinary file (or a path where nothing is yet) is written beside its
// place and renamed over it once complete, so that a full disk or an
// interruption leaves the old file (or none), never half of one; a symbolic
// link is followed and its target replaced. A path that names something else
// that can be written (a character device such as /dev/null, a FIFO a reader
// waits on) is written in place: renaming over it would turn the device into
// an ordinary file and leave the reader with nothing. A folder and an empty
// path take no output.
#pragma once

#include <string>
#include <string_view>

namespace orbisto {

// What stops `path` from taking an output, as a message for the user (empty
// path, a folder); empty when it can be tried.
std::string OutputPathProblem(const std::string& path);

// Writes `bytes` as the whole content of `path`. False when anything failed
// (the path's problem, no permission, a short write, a full device), with the
// reason in *why when given; an ordinary file is then left as it was.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* why = nullptr);

}  // namespace orbisto
