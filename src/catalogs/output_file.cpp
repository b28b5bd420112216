#include "catalogs/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <cstring>

#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kNoFileName = 60600;  // "no file name given"
constexpr int kIsAFolder = 60601;   // "%s is a folder, not a file"

void Tell(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

// A device or a FIFO: opened as it is (no truncation, no creation) and
// written to the end, through interrupted and partial writes.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string* why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Tell(why, path + ": " + std::strerror(errno));
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Tell(why, path + ": " + std::strerror(n < 0 ? errno : ENOSPC));
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && errno != EINTR) {
    Tell(why, path + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string* why) {
  QSaveFile file(QString::fromStdString(path));
  // Unbuffered: a short write (a full disk, a size limit) shows in write()'s
  // count here; buffered, it would only be lost at commit, which renames the
  // truncated file into place all the same.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    Tell(why, path + ": " + file.errorString().toStdString());
    return false;
  }
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    Tell(why, path + ": " + file.errorString().toStdString());
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    Tell(why, path + ": " + file.errorString().toStdString());
    return false;
  }
  return true;
}

}  // namespace

std::string OutputPathProblem(const std::string& path) {
  if (path.empty()) return Str(kNoFileName);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return StrFormat(kIsAFolder, path.c_str());
  return {};
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* why) {
  if (std::string problem = OutputPathProblem(path); !problem.empty()) {
    Tell(why, std::move(problem));
    return false;
  }
  // stat follows a symbolic link: a link to a device is written in place, a
  // link to an ordinary file has its target replaced.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return WriteInPlace(path, bytes, why);
  return ReplaceWhole(path, bytes, why);
}

}  // namespace orbisto
