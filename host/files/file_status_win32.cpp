/*
 * Answers the file questions and makes the file changes with Windows calls. SameFile opens both
 * paths and compares volume and file index, so different spellings and hard links of one file
 * match. When neither path opens, it compares the full names in lower case instead.
 */
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cctype>

#include "host/files/file_status.h"

namespace velmora::host::files {

namespace {

// The two index halves form one number that identifies a file only within its volume, so all three
// fields are compared.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
};

bool IdentityOf(const std::string& path, FileIdentity* identity)
{
    // Sharing everything lets the query work beside other programs that have the file open and
    // allow its sharing.
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Without the backup-semantics flag a folder could not be opened. OPEN_EXISTING keeps the
    // query from creating anything.
    HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known)
        return false;
    *identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return true;
}

// File names on Windows compare without case.
std::string Canonical(const std::string& path)
{
    char buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    // The call returns 0 on failure and the needed size when the buffer is too small, so only a
    // length below the buffer size is a result; otherwise the path is used as given.
    std::string full = length > 0 && length < sizeof buffer ? std::string(buffer, length) : path;
    // "C:/Out/A.wav" and "c:\out\a.wav" end up equal. The cast to unsigned char is needed because
    // tolower is undefined for negative values.
    for (char& c : full)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return full;
}

}  // namespace

PathStatus StatusOf(const std::string& path)
{
    struct _stat64 status {};
    if (_stat64(path.c_str(), &status) != 0)
        return {};
    if ((status.st_mode & _S_IFMT) == _S_IFREG)
        return {PathKind::kRegular, static_cast<int64_t>(status.st_size)};
    if ((status.st_mode & _S_IFMT) == _S_IFDIR)
        return {PathKind::kFolder, 0};
    return {PathKind::kOther, 0};
}

bool SameFile(const std::string& first, const std::string& second)
{
    FileIdentity a;
    FileIdentity b;
    const bool haveFirst = IdentityOf(first, &a);
    const bool haveSecond = IdentityOf(second, &b);
    if (haveFirst && haveSecond)
        return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
    if (haveFirst || haveSecond)
        return false;
    return Canonical(first) == Canonical(second);
}

std::string ReplacementTarget(const std::string& path)
{
    return path;
}

bool CreateNewFile(const std::string& path)
{
    // CREATE_NEW fails when the name exists, so the test and the creation are one step.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    return CloseHandle(file) != 0;
}

void CopyPermissions(const std::string&, const std::string&) {}

bool RenameOver(const std::string& from, const std::string& to)
{
    // Without the replace flag an existing target would make the move fail; write-through holds
    // the return until the move has reached the disk.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const std::string& path)
{
    return DeleteFileA(path.c_str()) != 0;
}

int64_t ProcessId()
{
    return static_cast<int64_t>(GetCurrentProcessId());
}

}  // namespace velmora::host::files
