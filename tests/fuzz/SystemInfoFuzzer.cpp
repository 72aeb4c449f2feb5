// The kernel's description files are outside input: whatever bytes
// /proc/cpuinfo or the DMI product name hold, the readers return a piece of
// them and never read past their end.
#include "platform/sysinfo/SystemInfo.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view text (reinterpret_cast<const char*> (data), size);

    const auto brand = SystemInfo::processorBrandFromCpuinfo (text);
    check (brand.size() <= text.size());
    check (text.find (brand) != std::string_view::npos);
    check (brand.find ('\n') == std::string::npos);

    const auto line = SystemInfo::firstLineTrimmed (text);
    check (text.substr (0, text.find ('\n')).find (line) != std::string_view::npos);
    return 0;
}
