#pragma once

#include "framework/PresetFileText.h"
#include "platform/files/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/** Checks the byte scan of PresetFileText (rootMembers, rawValueAt) against
    the JSON parser on one text, for the unit tests and the fuzz target alike.
    The scan must give only spans inside the text it was handed (not a copy
    of it), and each span must be the value the parser reads there. */
namespace PresetFileTextAgreement
{
using json = nlohmann::json;
using Path = std::vector<PresetFileText::PathStep>;

inline bool liesInside (std::string_view span, std::string_view text)
{
    const auto start = reinterpret_cast<std::uintptr_t> (span.data());
    const auto textStart = reinterpret_cast<std::uintptr_t> (text.data());
    return ! span.empty() && start >= textStart && start - textStart <= text.size() && span.size() <= text.size() - (start - textStart);
}

inline std::string describe (const Path& path)
{
    std::string text;
    for (const auto& step : path)
        text += std::holds_alternative<std::string> (step) ? "/\"" + std::get<std::string> (step) + "\""
                                                           : "/" + std::to_string (std::get<std::size_t> (step));
    return text.empty() ? "/" : text;
}

/** The members of the root object the parser read whole, in the text's order
    (a name held twice is there twice), up to where the text ends or stops
    being JSON. */
inline std::vector<std::pair<std::string, json>> membersTheParserRead (std::string_view text)
{
    std::vector<std::pair<std::string, json>> members;
    bool rootIsObject = false;
    std::string name;
    const json::parser_callback_t collect = [&] (int depth, json::parse_event_t event, json& parsed) {
        if (depth == 0 && event == json::parse_event_t::object_start)
            rootIsObject = true;
        if (depth != 1 || ! rootIsObject)
            return true;
        if (event == json::parse_event_t::key)
            name = parsed.get<std::string>();
        else if (event == json::parse_event_t::value || event == json::parse_event_t::object_end
                 || event == json::parse_event_t::array_end)
            members.emplace_back (name, parsed);
        return true;
    };
    (void) json::parse (text.begin(), text.end(), collect, false);
    return members;
}

/** Every value of the document with its path, in document order, up to `limit` of them. */
inline void collectPaths (const json& value, Path& at, std::vector<std::pair<Path, const json*>>& out, std::size_t limit)
{
    if (out.size() >= limit)
        return;
    out.emplace_back (at, &value);
    if (value.is_object())
        for (const auto& [name, member] : value.items())
        {
            at.emplace_back (name);
            collectPaths (member, at, out, limit);
            at.pop_back();
        }
    else if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            at.emplace_back (i);
            collectPaths (value[i], at, out, limit);
            at.pop_back();
        }
}

/** The value at `path` in the document as the parser keeps it, or nullptr. */
inline const json* valueAt (const json& document, const Path& path)
{
    const json* at = &document;
    for (const auto& step : path)
    {
        if (const auto* name = std::get_if<std::string> (&step))
        {
            if (! at->is_object() || ! at->contains (*name))
                return nullptr;
            at = &at->at (*name);
        }
        else
        {
            const std::size_t index = std::get<std::size_t> (step);
            if (! at->is_array() || index >= at->size())
                return nullptr;
            at = &(*at)[index];
        }
    }
    return at;
}

/** Where the scan and the parser disagree on `text`, in words; empty when they
    agree. On any text: every span lies inside it. Where the parser read a
    root member whole, the scan's member at that place has its name and parses
    to its value. On a text the parser reads whole: the scan lists every
    member, finds every value of the document (up to `pathLimit`) at its path,
    and nothing at one of `paths` the document lacks. */
inline std::string disagreement (std::string_view text, const std::vector<Path>& paths, std::size_t pathLimit = 256)
{
    const auto members = PresetFileText::rootMembers (text);
    for (std::size_t i = 0; i < members.size(); ++i)
        if (! liesInside (members[i].second, text))
            return "root member " + std::to_string (i) + " lies outside the text";
    for (const Path& path : paths)
        if (const auto raw = PresetFileText::rawValueAt (text, path); raw && ! liesInside (*raw, text))
            return "the value at " + describe (path) + " lies outside the text";

    // Values deeper than the limit are not compared: the library compares recursively.
    if (jsonNestingDepth (text) > PresetFileText::maxNestingDepth)
        return {};
    const auto read = membersTheParserRead (text);
    if (members.size() < read.size())
        return "the scan gave " + std::to_string (members.size()) + " root members where the parser read "
               + std::to_string (read.size());
    for (std::size_t i = 0; i < read.size(); ++i)
    {
        if (members[i].first != read[i].first)
            return "root member " + std::to_string (i) + " is named \"" + members[i].first + "\", the parser read \"" + read[i].first + "\"";
        const auto value = PresetFileText::parse (members[i].second);
        if (! value || *value != read[i].second)
            return "root member " + std::to_string (i) + " is " + std::string (members[i].second) + ", the parser read "
                   + read[i].second.dump();
    }

    const auto document = PresetFileText::parse (text);
    if (! document)
        return {};
    if (members.size() != read.size())
        return "the scan gave " + std::to_string (members.size()) + " root members of a document that has " + std::to_string (read.size());
    std::vector<std::pair<Path, const json*>> values;
    Path at;
    collectPaths (*document, at, values, pathLimit);
    for (const auto& [path, value] : values)
    {
        const auto raw = PresetFileText::rawValueAt (text, path);
        if (! raw)
            return "nothing found at " + describe (path) + ", which holds " + value->dump();
        if (! liesInside (*raw, text))
            return "the value at " + describe (path) + " lies outside the text";
        const auto parsed = PresetFileText::parse (*raw);
        if (! parsed || *parsed != *value)
            return "found " + std::string (*raw) + " at " + describe (path) + ", which holds " + value->dump();
    }
    for (const Path& path : paths)
        if (const auto raw = PresetFileText::rawValueAt (text, path); raw && valueAt (*document, path) == nullptr)
            return "found " + std::string (*raw) + " at " + describe (path) + ", which the document lacks";
    return {};
}
} // namespace PresetFileTextAgreement
