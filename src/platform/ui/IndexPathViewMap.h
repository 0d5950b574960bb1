#pragma once

#include "platform/ui/IndexPath.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <algorithm>

// The views a list shows, by the index path each shows. Guarded, so a view deleted by someone
// else simply drops out.
template <typename View>
class IndexPathViewMap
{
public:
    View *value(const IndexPath &path) const { return m_views.value(path); }
    View *take(const IndexPath &path) { return m_views.take(path); }
    bool contains(const View *view) const { return indexPathOf(view).isValid(); }

    // A view handed out for a second path leaves its first one.
    void insert(const IndexPath &path, View *view)
    {
        const IndexPath previous = indexPathOf(view);
        if (previous.isValid())
            m_views.remove(previous);
        m_views.insert(path, view);
    }

    IndexPath indexPathOf(const View *view) const
    {
        if (!view)
            return {};
        for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
            if (it.value() == view)
                return it.key();
        }
        return {};
    }

    QList<IndexPath> sortedPaths() const
    {
        QList<IndexPath> paths;
        for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
            if (it.value())
                paths.append(it.key());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    QList<View *> sortedViews() const
    {
        QList<View *> views;
        for (const IndexPath &path : sortedPaths())
            views.append(m_views.value(path));
        return views;
    }

    // Takes out every view whose path `leaves` (and the deleted ones), then hands each to
    // `release`, which may call back into the list.
    template <typename Leaves, typename Release>
    void removeIf(Leaves leaves, Release release)
    {
        QList<std::pair<IndexPath, QPointer<View>>> gone;
        for (auto it = m_views.begin(); it != m_views.end();) {
            if (!it.value() || leaves(it.key())) {
                gone.append({it.key(), it.value()});
                it = m_views.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto &[path, view] : gone) {
            if (view)
                release(path, view.data());
        }
    }

    template <typename Release>
    void clear(Release release)
    {
        removeIf([](const IndexPath &) { return true; }, release);
    }

private:
    QHash<IndexPath, QPointer<View>> m_views;
};
