#pragma once

#include <QDebug>
#include <QHashFunctions>
#include <QMetaType>

// The position of a row (table) or an item (collection): a section and an index inside it.
// An invalid path (-1, -1) stands for "none", so lookups return it instead of failing.
struct IndexPath
{
    int section = -1;
    int row = -1;

    constexpr IndexPath() = default;
    constexpr IndexPath(int section, int row) : section(section), row(row) {}

    static constexpr IndexPath forRow(int row, int section) { return IndexPath(section, row); }
    static constexpr IndexPath forItem(int item, int section) { return IndexPath(section, item); }

    // Collections call the index "item"; it is the same number.
    constexpr int item() const { return row; }
    constexpr bool isValid() const { return section >= 0 && row >= 0; }

    friend constexpr bool operator==(const IndexPath &a, const IndexPath &b)
    {
        return a.section == b.section && a.row == b.row;
    }
    friend constexpr bool operator!=(const IndexPath &a, const IndexPath &b) { return !(a == b); }
    friend constexpr bool operator<(const IndexPath &a, const IndexPath &b)
    {
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    }
};

inline size_t qHash(const IndexPath &path, size_t seed = 0) noexcept
{
    return qHashMulti(seed, path.section, path.row);
}

inline QDebug operator<<(QDebug debug, const IndexPath &path)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "IndexPath(" << path.section << ", " << path.row << ')';
    return debug;
}

Q_DECLARE_METATYPE(IndexPath)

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
