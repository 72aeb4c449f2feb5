#include "ui/render/NXDrawingTranslations.h"

#include "product/ProductIdentity.h"
#include "ui/render/NXDrawingJSON.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
// The file is gzip of a few hundred kilobytes; anything far larger is not ours.
constexpr std::streamoff maximumFileBytes = std::streamoff { 64 } << 20;

bool readWholeFile (const std::string& path, std::vector<char>& bytes)
{
    std::ifstream in (path, std::ios::binary | std::ios::ate);
    if (! in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > maximumFileBytes)
        return false;
    bytes.resize (static_cast<std::size_t> (size));
    in.seekg (0);
    return bytes.empty() || static_cast<bool> (in.read (bytes.data(), size));
}
} // namespace

bool mergeDrawingOverlay (nlohmann::json& target, const nlohmann::json& overlay)
{
    if (! overlay.is_object())
        return false;
    try
    {
        // nlohmann's update with object merging is exactly the rule, and
        // refuses (type error) an object offered into anything but an object
        // or null.
        target.update (overlay, true);
        return true;
    }
    catch (const nlohmann::json::exception&)
    {
        return false;
    }
}

bool mergeTranslationsFile (NXDrawingJSON& json, const std::string& path)
{
    try
    {
        if (path.empty() || ::access (path.c_str(), F_OK) != 0)
            return false;

        std::vector<char> bytes;
        if (! readWholeFile (path, bytes))
            return false;

        const std::shared_ptr<const nlohmann::json> current = json.snapshot();
        auto merged = std::make_shared<nlohmann::json> (*current);
        const nlohmann::json overlay = readGzipJson (bytes.data(), bytes.size());
        if (! mergeDrawingOverlay (*merged, overlay))
            return false;
        json.publish (std::move (merged));
        return true;
    }
    catch (...)
    {
        // Out of memory while copying: the description stays as it was.
        return false;
    }
}

void mergeTranslations (NXDrawingJSON& json)
{
    std::call_once (json.translationsOnce, [&json]
                    {
                        try
                        {
                            mergeTranslationsFile (json, productTranslationsPath());
                        }
                        catch (...)
                        {
                        }
                    });
}
