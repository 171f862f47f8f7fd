#pragma once

#include "workbook/detail.h"
#include "workbook/workbook.h"
#include "workbook/xmlscan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wb::detail {

class ZipArchive;

// One part of a zip container, either inflated whole or inflated piece by piece as a scanner
// asks for it, with a running count against the cap; a part that is read to its end has its CRC
// checked.
class ZipPart final : public XmlSource
{
public:
    ZipPart() = default;
    ~ZipPart() override;
    ZipPart(const ZipPart&) = delete;
    ZipPart& operator=(const ZipPart&) = delete;

    // Inflated in one go: the part's bytes are data().
    bool whole() const { return !m_streamed; }
    const std::string& data() const { return m_data; }

    std::size_t read(char* buf, std::size_t size) override;
    // What stopped the stream early: Corrupt (bad data, CRC mismatch) or TooLarge (the cap).
    ReadError error() const { return m_error; }
    // Inflated bytes so far.
    std::uint64_t inflated() const { return whole() ? m_data.size() : m_count; }
    // The size the part's header declares (a claim, not a fact).
    std::uint64_t declared() const { return m_declared; }

private:
    friend class ZipArchive;
    void finish();
    void* m_zip = nullptr; // while streaming: the archive whose current file this is
    bool m_streamed = false;
    std::string m_data;
    std::uint64_t m_cap = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_declared = 0;
    ReadError m_error = ReadError::None;
};

// A zip container read through minizip. Parts are inflated as a stream with a running count,
// so a part whose declared size lies cannot make us hold more than the cap.
class ZipArchive
{
public:
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    // Part names compare without regard to case, as the package conventions want.
    bool has(std::string_view name) const;
    // None, NotFound (no such part), Corrupt, Encrypted or TooLarge.
    ReadError read(std::string_view name, std::string& out, std::uint64_t cap) const;
    // Opens a part for scanning: inflated whole when its header declares at most wholeLimit
    // bytes consistently, else streamed. Only one part of an archive streams at a time.
    ReadError open(std::string_view name, std::uint64_t cap, std::uint64_t wholeLimit, ZipPart& part) const;

private:
    void* m_zip = nullptr;
};

// A large part opened for the scanner: whole or streamed as streaming says.
class ScannedPart
{
public:
    ReadError open(const ZipArchive& zip, std::string_view name, std::uint64_t cap,
                   const Streaming& streaming);
    XmlScanner& scanner() { return *m_scanner; }
    // Why the scanner stopped with an error: the part's own failure (the cap, bad data), else
    // malformed markup.
    ReadError failure() const
    {
        return m_part.error() != ReadError::None ? m_part.error() : ReadError::Corrupt;
    }
    std::uint64_t inflated() const { return m_part.inflated(); }
    std::uint64_t declared() const { return m_part.declared(); }
    bool whole() const { return m_part.whole(); }

private:
    class Pieces final : public XmlSource
    {
    public:
        std::size_t read(char* buf, std::size_t size) override
        {
            return source->read(buf, std::min(size, std::max<std::size_t>(pieceSize(), 1)));
        }
        XmlSource* source = nullptr;
        std::function<std::size_t()> pieceSize;
    };
    ZipPart m_part;
    Pieces m_pieces;
    std::optional<XmlScanner> m_scanner;
};

} // namespace wb::detail
