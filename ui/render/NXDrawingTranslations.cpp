#include "ui/render/NXDrawingTranslations.h"

#include "platform/files/FileBytes.h"
#include "product/ProductIdentity.h"
#include "ui/render/NXDrawingJSON.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
// The file is gzip of a few hundred kilobytes; anything far larger is not ours.
constexpr std::size_t maximumFileBytes = std::size_t { 64 } << 20;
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

        // Read without waiting on a named pipe or device in the file's place.
        const FileBytes::ReadResult read = FileBytes::readWholeFile (path, maximumFileBytes);
        if (read.status != FileBytes::ReadResult::Status::read)
            return false;

        const std::shared_ptr<const nlohmann::json> current = json.snapshot();
        auto merged = std::make_shared<nlohmann::json> (*current);
        const nlohmann::json overlay = readGzipJson (read.bytes.data(), read.bytes.size());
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
