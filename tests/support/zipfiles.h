#pragma once

#include "workbook/platform.h"

#include <minizip/ioapi.h>

// minizip's file functions with the file opened by its UTF-8 name through the engine's platform
// layer, so that tests can write and read zip files under any name on every system.
inline voidpf openZipFileByUtf8Name(voidpf, const void* name, int mode)
{
    const char* how = nullptr;
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        how = "rb";
    else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
        how = "r+b";
    else if (mode & ZLIB_FILEFUNC_MODE_CREATE)
        how = "wb";
    return how && name ? wb::platform::openFile(static_cast<const char*>(name), how) : nullptr;
}

inline zlib_filefunc64_def* utf8ZipFiles()
{
    static zlib_filefunc64_def functions = [] {
        zlib_filefunc64_def f{};
        fill_fopen64_filefunc(&f);
        f.zopen64_file = openZipFileByUtf8Name;
        return f;
    }();
    return &functions;
}
