#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <utility>

/** Raises std::out_of_range with the text "map::at:  key not found" (two
    blanks after the colon): readers of the product tables match that text,
    which differs from the standard library's own. */
[[noreturn]] void throwKeyNotFound();

/** An ordered, read-only map of product records, iterated in ascending key
    order. A look-up of a key that is not present throws std::out_of_range with
    "map::at:  key not found".

    Threading: built by static initialisation and never written afterwards, so
    any thread may read it without locking. */
template <typename Key, typename Value>
class KeyedTable
{
public:
    using Entries = std::map<Key, Value>;

    KeyedTable (std::initializer_list<std::pair<const Key, Value>> entries) : table (entries) {}

    const Value& at (const Key& key) const
    {
        const auto found = table.find (key);
        if (found == table.end())
            throwKeyNotFound();
        return found->second;
    }

    bool contains (const Key& key) const { return table.find (key) != table.end(); }

    std::size_t size() const noexcept { return table.size(); }
    typename Entries::const_iterator begin() const noexcept { return table.begin(); }
    typename Entries::const_iterator end() const noexcept { return table.end(); }

private:
    const Entries table;
};
