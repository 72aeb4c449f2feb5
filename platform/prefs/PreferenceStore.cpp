// The store behind Preferences.h: one cache per domain file, the file
// reading, moving aside, locking and atomic replacement.
#include "platform/files/FileBytes.h"
#include "platform/files/FileLock.h"
#include "platform/prefs/PreferenceDocument.h"
#include "platform/prefs/Preferences.h"
#include "platform/sysinfo/EnvironmentText.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace
{
constexpr const char* makerDomain = "com.tarnwick";

// Far beyond any preference file; a larger file is treated as unreadable.
constexpr std::size_t maximumFileBytes = 16 * 1024 * 1024;

/** A domain names a file in the folder, so it may not leave it. */
bool isUsableDomain (const std::string& domain)
{
    return ! domain.empty() && domain.front() != '.' && domain.find ('/') == std::string::npos
           && domain.find ('\0') == std::string::npos && PreferenceDocument::isValidUtf8 (domain);
}

/** The whole file, or nothing with the reason; `missing` when there is none,
    `failed` when the reading failed (which says nothing of the file). */
std::optional<std::string> readFile (const std::string& path, bool& missing, bool& failed, std::string& problem)
{
    auto read = FileBytes::readWholeFile (path, maximumFileBytes);
    missing = read.status == FileBytes::ReadResult::Status::missing;
    failed = read.status == FileBytes::ReadResult::Status::failed;
    problem = std::move (read.problem);
    if (read.status != FileBytes::ReadResult::Status::read)
        return std::nullopt;
    return std::move (read.bytes);
}

struct Domain
{
    nlohmann::json values = nlohmann::json::object();  // the file's values with this process's writes on top
    nlohmann::json pending = nlohmann::json::object(); // this process's writes since the last synchronisation
};

/** What loadFile found. */
struct Loaded
{
    std::optional<nlohmann::json> values; // the file's values, an empty domain without a file, or nothing
    bool damaged = false;                 // nothing because the file is damaged and was not moved aside
    std::vector<PreferenceDocument::KeptMember> kept; // with values: the members kept as the file's bytes
};

/** Says on standard error, once per reading, which members of the file at
    path are kept as they are and why. */
void reportKept (const std::string& path, const std::vector<PreferenceDocument::KeptMember>& kept)
{
    for (const auto& member : kept)
        std::fprintf (stderr, "Tarnwick preferences: %s holds %s, which this product cannot read (%s); it is kept as it is\n",
                      path.c_str(), member.rawName.c_str(), member.why.c_str());
}

/** What the file holds: its values, an empty domain when there is no file,
    or nothing when its reading failed or it is damaged and could not be
    moved aside. A damaged file is moved aside only while `lock` is held; a
    file whose reading failed is not damaged and stays where it is. */
Loaded loadFile (const std::string& path, const FileLock* lock)
{
    bool missing = false, failed = false;
    std::string problem;
    if (auto bytes = readFile (path, missing, failed, problem))
    {
        auto parsed = PreferenceDocument::parse (*bytes);
        if (parsed.values)
            return { std::move (parsed.values), false, std::move (parsed.kept) };
        problem = parsed.problem;
    }
    else if (missing)
        return { nlohmann::json::object() };
    else if (failed)
    {
        std::fprintf (stderr, "Tarnwick preferences: %s could not be read just now (%s); it is left as it is, and changes wait "
                              "until it can be read\n", path.c_str(), problem.c_str());
        return {};
    }

    if (lock == nullptr || ! lock->held())
        return { std::nullopt, true };

    std::string whyNot;
    const auto aside = FileBytes::moveAside (path, "unreadable", whyNot);
    if (! aside)
    {
        std::fprintf (stderr, "Tarnwick preferences: %s cannot be read (%s) nor moved aside (%s)\n", path.c_str(),
                      problem.c_str(), whyNot.c_str());
        return { std::nullopt, true };
    }
    std::fprintf (stderr, "Tarnwick preferences: %s cannot be read (%s); moved aside to %s\n", path.c_str(),
                  problem.c_str(), aside->c_str());
    return { nlohmann::json::object() };
}

/** Says on standard error why the lock of the file at path was not taken. */
void reportLockNotTaken (const std::string& path, const FileLock& lock)
{
    if (lock.outcome() == FileLock::Outcome::heldElsewhere)
        std::fprintf (stderr, "Tarnwick preferences: another program holds %s and did not let go of it within %d seconds; "
                              "nothing was written, and the changes wait for the next try\n",
                      path.c_str(), static_cast<int> (FileLock::longestWait.count() / 1000));
}

class Store
{
public:
    static Store& instance()
    {
        static Store store;
        return store;
    }

    std::optional<nlohmann::json> read (const std::string& domain, const std::string& key)
    {
        const auto storableKey = PreferenceDocument::storableText (key);
        if (! isUsableDomain (domain) || ! storableKey)
            return std::nullopt;
        std::lock_guard<std::mutex> guard (mutex);
        Domain& d = domainOf (domain);
        const auto found = d.values.find (*storableKey);
        return found != d.values.end() ? std::optional<nlohmann::json> (*found) : std::nullopt;
    }

    bool write (const std::string& domain, const std::string& key, nlohmann::json value)
    {
        const auto storableKey = PreferenceDocument::storableText (key);
        if (! isUsableDomain (domain) || ! storableKey)
            return false;
        std::lock_guard<std::mutex> guard (mutex);
        Domain& d = domainOf (domain);
        d.values[*storableKey] = value;
        d.pending[*storableKey] = std::move (value);
        return true;
    }

    bool synchronize (const std::string& domain)
    {
        if (! isUsableDomain (domain))
            return false;
        const std::string folder = preferencesFolder();
        const std::string path = pathOf (domain);
        bool hasPending = false;
        {
            std::lock_guard<std::mutex> guard (mutex);
            hasPending = ! domainOf (domain).pending.empty();
        }
        if (hasPending && ! FileBytes::makeFolders (folder))
            return false;

        // The file's lock is waited for without the store's mutex: while
        // another program holds it, every other call of the store (reads and
        // writes of the cache on any thread, any other domain) goes on.
        FileLock lock (path);
        if (! lock.held())
            reportLockNotTaken (path, lock);

        std::lock_guard<std::mutex> guard (mutex);
        Domain& d = domainOf (domain);
        if (lock.held())
            FileBytes::removeTemporaryLeftovers (path);
        if (d.pending.empty())
        {
            if (auto loaded = loadFile (path, &lock); loaded.values)
                d.values = std::move (*loaded.values);
            return true;
        }
        if (! lock.held())
            return false;
        auto loaded = loadFile (path, &lock);
        if (! loaded.values)
            return false;
        nlohmann::json& merged = *loaded.values;
        for (const auto& [key, value] : d.pending.items())
            merged[key] = value;
        // What the file holds that no value can is written back as it is.
        if (! FileBytes::replaceFileAtomically (path, PreferenceDocument::serialise (merged, loaded.kept)))
            return false;
        d.values = std::move (merged);
        d.pending = nlohmann::json::object();
        return true;
    }

private:
    static std::string pathOf (const std::string& domain)
    {
        return preferencesFolder() + "/" + domain + ".json";
    }

    /** The cache of the domain's file in the current folder, loaded on first use. */
    Domain& domainOf (const std::string& domain)
    {
        const std::string path = pathOf (domain);
        auto found = domains.find (path);
        if (found != domains.end())
            return found->second;

        // This runs under the store's mutex: the file's lock is only tried,
        // never waited for. What it cannot do now, the next synchronisation
        // does under the lock.
        Domain& d = domains[path];
        if (FileBytes::hasTemporaryLeftovers (path))
        {
            // Saves that were killed half way: their files go, under the lock
            // that every running save holds.
            FileLock lock (path, std::chrono::milliseconds (0));
            if (lock.held())
                FileBytes::removeTemporaryLeftovers (path);
        }
        auto loaded = loadFile (path, nullptr);
        if (loaded.damaged)
        {
            // Moved aside under the lock, unless another process has
            // replaced it meanwhile.
            FileLock lock (path, std::chrono::milliseconds (0));
            loaded = loadFile (path, &lock);
        }
        if (loaded.values)
        {
            d.values = std::move (*loaded.values);
            reportKept (path, loaded.kept);
        }
        return d;
    }

    std::mutex mutex;
    std::map<std::string, Domain> domains; // keyed by file path, so a new folder starts afresh
};
} // namespace

std::string preferencesAppID (const std::string& suffix)
{
    return suffix.empty() ? std::string (makerDomain) : std::string (makerDomain) + "." + suffix;
}

std::string preferencesFolder()
{
    if (auto folder = SystemInfo::environmentText ("TARNWICK_PREFS_DIR"); ! folder.empty())
    {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    if (auto configHome = SystemInfo::environmentText ("XDG_CONFIG_HOME"); ! configHome.empty() && configHome.front() == '/')
        return configHome + "/Tarnwick";
    return SystemInfo::environmentText ("HOME") + "/.config/Tarnwick";
}

bool preferencesSynchronize (const std::string& applicationID)
{
    return Store::instance().synchronize (applicationID);
}

std::optional<std::string> preferencesReadPersistedString (const std::string& applicationID, const std::string& key)
{
    const auto storableKey = PreferenceDocument::storableText (key);
    if (! isUsableDomain (applicationID) || ! storableKey)
        return std::nullopt;
    bool missing = false, failed = false;
    std::string problem;
    const auto bytes = readFile (preferencesFolder() + "/" + applicationID + ".json", missing, failed, problem);
    if (! bytes)
        return std::nullopt;
    const auto parsed = PreferenceDocument::parse (*bytes);
    if (! parsed.values)
        return std::nullopt;
    const auto found = parsed.values->find (*storableKey);
    if (found == parsed.values->end())
        return std::nullopt;
    return PreferenceDocument::textValue (*found);
}

PrefType::PrefType (std::string applicationIDText, std::string keyText)
    : key (std::move (keyText)), applicationID (std::move (applicationIDText))
{
}

std::int32_t PrefType::preferencesReadInt()
{
    found = false;
    const auto stored = Store::instance().read (applicationID, key);
    if (! stored)
        return 0;
    const auto number = PreferenceDocument::intValue (*stored);
    found = number.has_value();
    return number.value_or (0);
}

std::string PrefType::preferencesReadString()
{
    found = false;
    const auto stored = Store::instance().read (applicationID, key);
    if (! stored)
        return {};
    auto text = PreferenceDocument::textValue (*stored);
    found = text.has_value();
    return text.value_or (std::string());
}

PrefType& PrefType::preferencesWriteInt (std::int32_t value)
{
    found = Store::instance().write (applicationID, key, value);
    return *this;
}

PrefType& PrefType::preferencesWriteString (const std::string& value)
{
    const auto text = PreferenceDocument::storableText (value);
    found = text && Store::instance().write (applicationID, key, *text);
    return *this;
}
