#pragma once

#include <cstdint>
#include <optional>
#include <string>

/** The per-user preference store: integer and text values under a key in a
    preference domain. Each domain is one JSON file,
    <folder>/<domain>.json, where the folder is $TARNWICK_PREFS_DIR when set and
    not empty, else $XDG_CONFIG_HOME/Tarnwick (an absolute XDG_CONFIG_HOME
    only), else $HOME/.config/Tarnwick.

    Each process keeps one cache per domain file, behind a mutex. Reads and
    writes go to the cache; preferencesSynchronize merges this process's
    writes into the file under a lock file (other products and processes share
    the maker-wide file) and reloads the cache from the result. A damaged file
    (anything but a regular file, too large, no JSON object) is moved aside
    with a line on standard error and its domain starts empty: it is never
    overwritten. A file whose reading fails (no permission, an input or
    output error) is not damaged: it stays as it is, with a line on standard
    error, its values are unknown meanwhile and this process's changes wait
    until it can be read.

    The file's lock is waited for a bounded time (FileLock::longestWait):
    while another program holds it past that, synchronisation writes nothing,
    says so on standard error and keeps the changes pending.

    Threading: any thread; every call locks the store's mutex, and
    synchronisation does file input and output. Synchronisation waits for
    the file's lock without the store's mutex, so no other call waits for
    another program. Allocates. */

/** "com.tarnwick" for an empty suffix, else "com.tarnwick." and the suffix. */
std::string preferencesAppID (const std::string& suffix);

/** The folder that holds the domain files, as described above. */
std::string preferencesFolder();

/** Writes this process's changes to the domain into its file atomically
    (temporary file, fsync, rename) and reloads the domain from the file.
    Returns false when the file could not be written (the changes stay pending
    and in the cache) or when the domain cannot name a file. */
bool preferencesSynchronize (const std::string& applicationID);

/** The text stored under key in the domain's file as the file holds it now,
    past this process's cache (which keeps writes that never reached the
    disk): nothing when there is no such file, it cannot be read, or it holds
    no text under the key. Reads the file; never moves it aside. */
std::optional<std::string> preferencesReadPersistedString (const std::string& applicationID, const std::string& key);

/** The place of one stored value and the outcome of the last access to it. */
struct PrefType
{
    PrefType (std::string applicationID, std::string key);

    /** found: a number that is exactly a 32-bit integer is stored; else 0. */
    std::int32_t preferencesReadInt();

    /** found: a text is stored; a text of more than 8191 bytes reads as empty.
        The text ends at its first zero byte. */
    std::string preferencesReadString();

    /** Store a value in the cache (synchronise to persist it). found is true
        after a write the store took, false after one it refused (a key or
        text that is not valid UTF-8, a domain that cannot name a file); a
        refused write changes nothing. */
    PrefType& preferencesWriteInt (std::int32_t value);
    PrefType& preferencesWriteString (const std::string& value);

    std::string key;
    std::string applicationID;
    bool found = false;
};
