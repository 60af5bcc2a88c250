#include "framework/CFileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "framework/CPathHelper.h"

namespace {

std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}

} // namespace

CFileReplacement::~CFileReplacement()
{
    Discard();
}

bool CFileReplacement::Fail(const std::string& why)
{
    Discard();
    m_failure = m_path.string() + " (" + why + ")";
    return false;
}

bool CFileReplacement::Begin(const std::filesystem::path& path)
{
    Discard();
    m_path = path;
    m_failure.clear();
    std::string reason;
    if (!CPathHelper::WriteTemporary(path, nullptr, 0, m_target, m_temporary, &reason))
        return Fail(reason);
    return true;
}

bool CFileReplacement::Commit(std::string_view ending)
{
    if (m_temporary.empty())
        return Fail("it was not written");
    const int fd = ::open(m_temporary.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Fail(ErrnoText(errno));
    struct stat written {};
    std::string tail(std::min<size_t>(ending.size() + 16, 64), '\0');
    ssize_t read = -1;
    if (::fstat(fd, &written) == 0 && written.st_size > 0) {
        const off_t from = std::max<off_t>(0, written.st_size - off_t(tail.size()));
        read = ::pread(fd, tail.data(), tail.size(), from);
    }
    tail.resize(read > 0 ? size_t(read) : 0);
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r'))
        tail.pop_back();
    const bool whole = tail.size() >= ending.size() && tail.ends_with(ending);
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (!whole) {
        // The writer stopped without a word: a full disk is the usual cause, and is named.
        struct statvfs space {};
        if (::statvfs(m_temporary.parent_path().c_str(), &space) == 0 && space.f_bavail == 0)
            return Fail(ErrnoText(ENOSPC));
        return Fail(written.st_size == 0 ? "nothing was written to it"
                                         : "it was not written to its end");
    }
    if (synced != 0 || closed != 0)
        return Fail(ErrnoText(synced != 0 ? synced : closed));
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return Fail(ErrnoText(errno));
    m_temporary.clear();
    return true;
}

void CFileReplacement::Discard()
{
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}
