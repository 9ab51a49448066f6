// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <functional>
#include <utility>

// A window or page that is made the first time anything uses it, not before: it reads as a
// pointer to T that is never null. The first use (->, *, or the pointer itself) runs `make`,
// which returns the new object, and then `made`, which may already use it; every later use
// gets the same object. Who owns the object is `make`'s business (a Qt parent, as a rule).
//
// The first window on screen thus costs only what it shows, and the rest of the program sees
// its windows and pages as if they had existed from the start.
template <class T> class MadeOnFirstUse
{
public:
    MadeOnFirstUse(std::function<T *()> make, std::function<void()> made = {})
        : m_make(std::move(make)), m_made(std::move(made))
    {
    }
    MadeOnFirstUse(const MadeOnFirstUse &) = delete;
    MadeOnFirstUse &operator=(const MadeOnFirstUse &) = delete;

    T *get() const
    {
        if (!m_object) {
            m_object = m_make();
            if (m_made) m_made();
        }
        return m_object;
    }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    operator T *() const { return get(); }

    // Whether it has been made, without making it.
    bool isMade() const { return m_object != nullptr; }

private:
    std::function<T *()> m_make;
    std::function<void()> m_made;
    mutable T *m_object = nullptr;
};
