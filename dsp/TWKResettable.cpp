#include "dsp/TWKResettable.h"

#include <algorithm>

void TWKResetter::add (TWKResettable* object)
{
    objects.push_back (object);
}

void TWKResetter::remove (TWKResettable* object) noexcept
{
    auto found = std::find (objects.begin(), objects.end(), object);
    if (found != objects.end())
        objects.erase (found);
}

void TWKResetter::resetAll()
{
    // Indexing rather than iterators: a reset is allowed to register nothing,
    // but an index stays meaningful even if a careless one did.
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->reset();
}

TWKResettable::TWKResettable (const std::shared_ptr<TWKResetter>& resetterToJoin)
    : resetter (resetterToJoin)
{
    if (resetterToJoin != nullptr)
        resetterToJoin->add (this);
}

TWKResettable::~TWKResettable()
{
    if (auto list = resetter.lock())
        list->remove (this);
}

void TWKResettable::reset()
{
    if (children != nullptr)
        children->resetAll();
}

const std::shared_ptr<TWKResetter>& TWKResettable::getChildren()
{
    if (children == nullptr)
        children = std::make_shared<TWKResetter>();
    return children;
}
