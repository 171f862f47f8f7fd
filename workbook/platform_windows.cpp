/*
 * Implements the platform layer on Windows, where UTF-8 names are turned into UTF-16 and handed to
 * the wide-character CRT and Win32 calls. The helpers in the unnamed namespace convert between
 * UTF-8 and UTF-16, split folders off paths and find ASCII short names; writerPaths needs these
 * because the writer library opens only narrow names. replaceFile adds a copy-then-move path for
 * targets on another drive. fromCodePage falls back to decoding piece by piece when a whole string
 * will not convert, and utf8Arguments rebuilds the arguments from the wide command line.
 */
#include "workbook/platform.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace wb::platform {

namespace {

std::wstring wide(std::string_view text)
{
    // Returns early on empty text because a zero length is an error to the conversion call.
    if (text.empty())
        return {};
    // The first call, with no buffer, returns the number of UTF-16 units needed; the second call
    // fills a string of exactly that size.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string utf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    // Uses the same two-call sizing as wide, in the other direction.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

bool isAscii(std::wstring_view text)
{
    for (const wchar_t c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// The 8.3 form of an existing folder when it is plain ASCII: a name the narrow file API opens
// whatever the user's code page.
std::optional<std::string> asciiShortFolder(const std::wstring& folder)
{
    if (folder.empty())
        return std::nullopt;
    if (isAscii(folder))
        return utf8(folder);
    // The first call returns the length needed including the terminating null. A second result of
    // zero, or one not smaller than that length, is taken as failure.
    const DWORD n = GetShortPathNameW(folder.c_str(), nullptr, 0);
    if (n == 0)
        return std::nullopt;
    std::wstring shortName(n, L'\0');
    const DWORD got = GetShortPathNameW(folder.c_str(), shortName.data(), n);
    if (got == 0 || got >= n)
        return std::nullopt;
    shortName.resize(got);
    // A volume with 8.3 names turned off returns the long name, so a non-ASCII result rejects the
    // folder.
    if (!isAscii(shortName))
        return std::nullopt;
    return utf8(shortName);
}

std::wstring folderOf(const std::wstring& path)
{
    // Keeps the separator for a root, since C: alone means the drive's current folder. For
    // example, C:\x gives C:\, \x gives \, C:\a\b gives C:\a, and a name with no separator gives
    // the current folder.
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return L".";
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::wstring tempFolder()
{
    wchar_t buffer[MAX_PATH + 1];
    // The call returns the needed size when the buffer is too small, so a result above MAX_PATH is
    // treated like a failure and gives an empty folder.
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    return n == 0 || n > MAX_PATH ? std::wstring() : std::wstring(buffer, n);
}

std::string joined(const std::string& folder, const std::string& name)
{
    // Adds a backslash only when the folder does not already end in a separator.
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        return folder + name;
    return folder + '\\' + name;
}

} // namespace

std::FILE* openFile(const std::string& path, const char* mode)
{
    // The mode is widened too, because _wfopen takes a wide mode string.
    return _wfopen(wide(path).c_str(), wide(mode).c_str());
}

int seekFile(std::FILE* file, std::int64_t offset, int origin)
{
    return _fseeki64(file, offset, origin);
}

std::int64_t tellFile(std::FILE* file)
{
    return _ftelli64(file);
}

std::int64_t regularFileSize(std::FILE* file)
{
    struct _stat64 st
    {
    };
    // Follows the same rule as the POSIX version: -1 for anything that is not a regular file.
    if (_fstat64(_fileno(file), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
        return -1;
    return st.st_size;
}

int pathInfo(const std::string& path, PathInfo& info)
{
    struct _stat64 st
    {
    };
    if (_wstat64(wide(path).c_str(), &st) != 0)
        return errno;
    info.regular = (st.st_mode & _S_IFMT) == _S_IFREG;
    info.size = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

bool replaceFile(const std::string& from, const std::string& to)
{
    const std::wstring source = wide(from), target = wide(to);
    // With MOVEFILE_WRITE_THROUGH, the call returns only after the move has been flushed to disk.
    constexpr DWORD kReplace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (MoveFileExW(source.c_str(), target.c_str(), kReplace))
        return true;
    if (GetLastError() != ERROR_NOT_SAME_DEVICE)
        return false;
    // On another drive a move is a copy, and a copy that fails halfway (a full or pulled-out
    // stick) would have spoilt the file it was written over. The copy goes beside the target
    // first, then replaces it with a move on that drive.
    const std::wstring beside = target + L".~cqcx" + std::to_wstring(GetCurrentProcessId());
    // The process id in the intermediate name keeps two processes that replace the same target
    // from using one intermediate file.
    if (MoveFileExW(source.c_str(), beside.c_str(), kReplace | MOVEFILE_COPY_ALLOWED) &&
        MoveFileExW(beside.c_str(), target.c_str(), kReplace))
        return true;
    // If either step fails, the intermediate file beside the target is deleted.
    DeleteFileW(beside.c_str());
    return false;
}

void removeFile(const std::string& path)
{
    DeleteFileW(wide(path).c_str());
}

WriterPaths writerPaths(const std::string& target)
{
    const std::wstring wideTarget = wide(target);
    const std::optional<std::string> besideTarget = asciiShortFolder(folderOf(wideTarget));
    const std::optional<std::string> temp = asciiShortFolder(tempFolder());
    WriterPaths paths;
    // For scratch files, the temp folder's ASCII form comes first, then the target's folder; an
    // empty string leaves the library at its default.
    paths.scratchFolder = temp ? *temp : besideTarget.value_or(std::string());
    // An all-ASCII target gets a workbook file named beside it. Otherwise the file gets an ASCII
    // name in the target's folder, or else in the temp folder, which may lie on another drive and
    // so take replaceFile's copy path.
    if (isAscii(wideTarget))
        paths.file = target + ".~cqcx";
    else if (besideTarget)
        paths.file = joined(*besideTarget, "~cqcx" + std::to_string(GetCurrentProcessId()) + ".tmp");
    else if (temp)
        paths.file = joined(*temp, "~cqcx" + std::to_string(GetCurrentProcessId()) + ".tmp");
    else
        paths.file = target + ".~cqcx"; // the library will fail to create it and say so
    return paths;
}

std::string fromCodePage(std::string_view text, int codePage)
{
    // Maps numbers to ones Windows knows: 367 to 20127, 32768 to 10000 and 32769 to 1252. UTF-8
    // needs no conversion.
    switch (codePage) {
    case 65001:
        return std::string(text);
    case 936:
        // Stored text may use the four-byte forms that only GB18030 has.
        codePage = IsValidCodePage(54936) ? 54936 : 936;
        break;
    case 367:
        codePage = 20127;
        break;
    case 32768:
        codePage = 10000;
        break;
    case 32769:
        codePage = 1252;
        break;
    default:
        break;
    }
    // A code page that is not installed falls back to 1252, like the iconv fallback on POSIX.
    if (!IsValidCodePage(static_cast<UINT>(codePage)))
        codePage = 1252;
    if (text.empty())
        return {};
    const auto cp = static_cast<UINT>(codePage);
    // Allows one UTF-16 unit per input byte, plus one.
    std::wstring out(text.size() + 1, L'\0');
    int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                out.data(), static_cast<int>(out.size()));
    // Some code pages reject MB_ERR_INVALID_CHARS with ERROR_INVALID_FLAGS. Those are converted
    // again without the flag, so the system's own handling of unmapped bytes applies.
    if (n == 0 && GetLastError() == ERROR_INVALID_FLAGS)
        n = MultiByteToWideChar(cp, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                static_cast<int>(out.size()));
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n));
        return utf8(out);
    }
    // Some byte does not map: convert character by character, showing U+FFFD for each byte that
    // starts no character.
    CPINFO info{};
    // MaxCharSize is the longest byte run that one character takes in this code page; the value is
    // 1 when the code page info is unavailable.
    const int longest = GetCPInfo(cp, &info) ? static_cast<int>(info.MaxCharSize) : 1;
    std::wstring decoded;
    std::size_t i = 0;
    while (i < text.size()) {
        wchar_t units[4];
        int used = 0, got = 0;
        // At position i the shortest run is tried first, then longer ones up to longest, stopping
        // at the first run that decodes strictly. For example, a lead byte of a double-byte page
        // fails alone and decodes with its trail byte, so used becomes 2.
        for (int len = 1; len <= longest && i + static_cast<std::size_t>(len) <= text.size() && got == 0;
             ++len) {
            got = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text.data() + i, len, units, 4);
            used = len;
        }
        if (got > 0) {
            decoded.append(units, static_cast<std::size_t>(got));
            i += static_cast<std::size_t>(used);
        } else {
            decoded += L'\xFFFD';
            ++i;
        }
    }
    return utf8(decoded);
}

std::vector<std::string> utf8Arguments(int argc, char** argv)
{
    int count = 0;
    // The narrow argv is in the ANSI code page, so the arguments are parsed again from the wide
    // command line; argv is used as is only if that parse fails.
    LPWSTR* wideArgs = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wideArgs)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(utf8(wideArgs[i]));
    LocalFree(wideArgs);
    return out;
}

void setBinaryStdout()
{
    // Binary mode stops the CRT from turning each \n written into \r\n.
    _setmode(_fileno(stdout), _O_BINARY);
}

} // namespace wb::platform
