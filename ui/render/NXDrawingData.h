#pragma once

#include "ui/render/NXDrawingLayer.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <set>
#include <string>

class NXDrawingJSON;

/** A holder of the process-wide drawing description (NXDrawingJSON), and the
    conversion of the description's element lists into drawable layers.

    Threading: getShared from any thread; parseLayer on whichever thread needs
    the layer (it touches only its arguments). */
class NXDrawingData
{
public:
    /** The shared holder while anything holds it; otherwise a new one. Same
        rule as NXDrawingJSON::getShared, under a spin lock of its own. */
    static std::shared_ptr<NXDrawingData> getShared();

    /** Holds NXDrawingJSON::getShared(). */
    NXDrawingData();

    /** Holds `json` (a null pointer holds NXDrawingJSON::getShared()). */
    explicit NXDrawingData (std::shared_ptr<NXDrawingJSON> json);

    const std::shared_ptr<NXDrawingJSON>& getJSON() const noexcept { return json; }

    /** The layer that `elements` describes, drawn in the style of `themeKey`
        ("dark" for theme 1, else "default"). `elements` is normally an array;
        an object gives its member values in key order, null gives nothing and
        any other value is one element. An element whose
        "hideIfParametersVisible" list names a parameter missing from
        `hiddenParameters` is left out.

        A malformed element (wrong JSON types, arrays too short, no style for
        the theme nor "default") is left out and the rest of the layer is kept;
        the first such fault of a call is written to the log with the count.
        Never throws for bad data. Allocates. */
    static NXDrawingLayer parseLayer (const nlohmann::json& elements, const std::string& themeKey,
                                      const std::set<int>& hiddenParameters);

private:
    std::shared_ptr<NXDrawingJSON> json;
};
