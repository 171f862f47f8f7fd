/*
 * Implements the platform layer for POSIX systems, where a file name goes to the C and POSIX file
 * calls as bytes unchanged, so UTF-8 names need no conversion. Seeks and tells use fseeko and
 * ftello for 64-bit offsets, sizes come from stat and fstat, and replacing a file is a single
 * rename. Code-page text is converted with iconv. Arguments already arrive as the bytes given, and
 * stdout needs no mode change, so those two calls do nothing beyond copying.
 */
#include "workbook/platform.h"

#include <cerrno>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wb::platform {

std::FILE* openFile(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

int seekFile(std::FILE* file, std::int64_t offset, int origin)
{
    return ::fseeko(file, static_cast<off_t>(offset), origin);
}

std::int64_t tellFile(std::FILE* file)
{
    return static_cast<std::int64_t>(::ftello(file));
}

std::int64_t regularFileSize(std::FILE* file)
{
    struct stat st
    {
    };
    // A pipe, terminal or device has no meaningful size, so anything that is not a regular file
    // gives -1, and readFile then reads in blocks instead.
    if (::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

int pathInfo(const std::string& path, PathInfo& info)
{
    struct stat st
    {
    };
    // stat follows symbolic links, so a link to a regular file counts as regular. The errno of a
    // failed call is handed back, for example ENOENT for a missing path.
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    info.regular = S_ISREG(st.st_mode);
    info.size = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

bool replaceFile(const std::string& from, const std::string& to)
{
    // On one file system, rename replaces an existing target in a single step. Across file systems
    // it fails, and the file at the target stays as it was.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void removeFile(const std::string& path)
{
    ::unlink(path.c_str());
}

WriterPaths writerPaths(const std::string& target)
{
    // The scratch folder is left empty so that the writer library uses its own default.
    return {target + ".~cqcx", {}};
}

std::string fromCodePage(std::string_view text, int codePage)
{
    std::string name;
    // Code page numbers become iconv encoding names, and 936 is widened to GB18030. A number with
    // no case of its own is tried as CP plus the number, for example 1251 becomes CP1251.
    switch (codePage) {
    case 10000:
    case 32768:
        name = "MACINTOSH";
        break;
    case 936:
        name = "GB18030";
        break;
    case 65001:
        return std::string(text);
    case 367:
    case 20127:
        name = "ASCII";
        break;
    case 32769:
        name = "CP1252";
        break;
    default:
        name = "CP" + std::to_string(codePage);
        break;
    }
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    // If iconv knows no such name, CP1252 is used instead. If even that fails, the bytes come back
    // unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1))
        cd = iconv_open("UTF-8", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(text);
    // Allows four output bytes per input byte plus four spare, for example 44 bytes for 10 input
    // bytes.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1)) {
            // Stopping once fewer than 4 bytes of room remain keeps the three replacement bytes
            // inside the buffer.
            if (outLeft < 4)
                break;
            // An unmapped byte: show the replacement character and go on.
            *o++ = static_cast<char>(0xEF), *o++ = static_cast<char>(0xBF), *o++ = static_cast<char>(0xBD);
            outLeft -= 3;
            ++in, --inLeft;
        }
    }
    iconv_close(cd);
    // outLeft is the unused room, so this cuts the string to what was written.
    out.resize(out.size() - outLeft);
    return out;
}

std::vector<std::string> utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void setBinaryStdout() {}

} // namespace wb::platform
