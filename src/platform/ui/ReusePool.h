#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// Views of one kind waiting to be handed out again, by reuse identifier, and the factories that
// make new ones when none waits. Pooled views are hidden, not deleted: they stay children of the
// list that showed them, so they die with it.
template <typename View>
class ReusePool
{
public:
    using Factory = std::function<View *()>;

    // `make` makes a new view (given the identifier, if it takes one); each new view goes through
    // `stamp` (which records what it was made for) before it is handed out. An empty `make`
    // unregisters the identifier.
    template <typename Make, typename Stamp>
    void registerFactory(const QString &identifier, Make make, Stamp stamp)
    {
        if (!make) {
            m_factories.remove(identifier);
            return;
        }
        m_factories.insert(identifier, [identifier, make = std::move(make), stamp = std::move(stamp)]() -> View * {
            View *view = nullptr;
            if constexpr (std::is_invocable_v<Make &, const QString &>)
                view = make(identifier);
            else
                view = make();
            if (view)
                stamp(view);
            return view;
        });
    }

    bool hasFactory(const QString &identifier) const
    {
        const auto factory = m_factories.constFind(identifier);
        return factory != m_factories.constEnd() && *factory;
    }

    // The view put back last, prepared for reuse; else a new one from the factory; else null.
    View *dequeue(const QString &identifier)
    {
        auto waiting = m_waiting.find(identifier);
        while (waiting != m_waiting.end() && !waiting->isEmpty()) {
            QPointer<View> view = waiting->takeLast();
            if (view) {
                view->prepareForReuse();
                return view;
            }
        }
        return hasFactory(identifier) ? m_factories.value(identifier)() : nullptr;
    }

    // A view without an identifier can never be asked for again, so it goes.
    void recycle(const QString &identifier, View *view)
    {
        if (!view)
            return;
        view->hide();
        if (identifier.isEmpty())
            view->deleteLater();
        else
            m_waiting[identifier].append(view);
    }

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QList<QPointer<View>>> m_waiting;
};
