#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A file that another writer fills under a temporary name beside it and that replaces the file
// only once it is whole: a writer that reports no write error (a PDF engine on a full disk)
// would otherwise leave the earlier file cut short. The temporary is made as
// CPathHelper::WriteTemporary makes it; one never committed is removed.
class CFileReplacement {
public:
    CFileReplacement() = default;
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;
    ~CFileReplacement();

    // Makes the empty temporary for the file; false, with the reason, when it cannot be made.
    bool Begin(const std::filesystem::path& path);
    // The file as given to Begin.
    const std::filesystem::path& GetPath() const { return m_path; }
    // Where the writer writes; empty before Begin succeeded.
    const std::filesystem::path& GetTemporary() const { return m_temporary; }
    // Checks that the temporary holds bytes ending in `ending` (line ends after it aside) and
    // that they reached the disk, then renames it over the file. False, with the reason, the
    // temporary removed and the file as it was, when any of that failed.
    bool Commit(std::string_view ending);
    // Removes the temporary; the file stays as it was.
    void Discard();

    // The file as given and why it was not replaced; empty while nothing failed.
    const std::string& GetFailure() const { return m_failure; }

private:
    bool Fail(const std::string& why);

    std::filesystem::path m_path;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::string m_failure;
};
