/*
 * Turns the system's text files and environment variables into short texts. The file readers fetch
 * a whole file with fileText, cut out one value as views into that text and copy only the result.
 * A file that cannot be read becomes an empty text, which the parsers turn into an empty result,
 * so callers cannot tell the two apart.
 */
#include "platform/sysinfo/SystemInfo.h"

#include "platform/files/FileBytes.h"

namespace SystemInfo
{
namespace
{
// /proc/cpuinfo grows with the number of cores (about 1.5 kB each); far more
// than any machine writes, and small enough to hold.
constexpr std::size_t maximumFileBytes = 8 * 1024 * 1024;

// Plain comparisons, unlike isspace, do not depend on the C locale and can take negative char
// values.
bool isBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed (std::string_view text) noexcept
{
    while (! text.empty() && isBlank (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isBlank (text.back()))
        text.remove_suffix (1);
    return text;
}

std::string fileText (const std::string& path)
{
    auto read = FileBytes::readWholeFile (path, maximumFileBytes);
    return read.status == FileBytes::ReadResult::Status::read ? std::move (read.bytes) : std::string();
}
} // namespace

std::string processorBrandFromCpuinfo (std::string_view cpuinfo)
{
    constexpr std::string_view key = "model name";
    while (! cpuinfo.empty())
    {
        const auto end = cpuinfo.find ('\n');
        const auto line = cpuinfo.substr (0, end);
        // The last line may lack its newline: end is then npos and the rest is emptied, which ends
        // the loop.
        cpuinfo.remove_prefix (end == std::string_view::npos ? cpuinfo.size() : end + 1);

        const auto colon = line.find (':');
        // Only the first colon splits the line, so a value may hold colons of its own.
        if (colon != std::string_view::npos && trimmed (line.substr (0, colon)) == key)
            return std::string (trimmed (line.substr (colon + 1)));
    }
    return {};
}

std::string firstLineTrimmed (std::string_view text)
{
    return std::string (trimmed (text.substr (0, text.find ('\n'))));
}

std::string processorBrand (const std::string& cpuinfoPath)
{
    return processorBrandFromCpuinfo (fileText (cpuinfoPath));
}

std::string machineModel (const std::string& productNamePath)
{
    return firstLineTrimmed (fileText (productNamePath));
}

std::string userLanguage (const std::function<std::string (const char*)>& lookup)
{
    std::string messagesLocale;
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (messagesLocale = lookup (name); ! messagesLocale.empty())
            break;

    // rfind at position 0 tests for the prefix alone, so "C.UTF-8" counts as the C locale.
    const bool cLocale = messagesLocale.empty() || messagesLocale == "C" || messagesLocale == "POSIX"
                         || messagesLocale.rfind ("C.", 0) == 0;
    if (! cLocale)
    {
        const std::string languages = lookup ("LANGUAGE");
        std::string_view rest (languages);
        while (! rest.empty())
        {
            const auto end = rest.find (':');
            const auto entry = rest.substr (0, end);
            // Empty entries are skipped: "::de:fr" gives "de".
            if (! entry.empty())
                return std::string (entry);
            rest.remove_prefix (end == std::string_view::npos ? rest.size() : end + 1);
        }
    }
    // Also reached when LANGUAGE holds nothing but colons.
    return messagesLocale;
}
} // namespace SystemInfo
