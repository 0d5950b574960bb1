#pragma once

#include "support/FakeShopServer.h"

#include <QAtomicInt>
#include <QList>
#include <QSemaphore>

#include <memory>
#include <vector>

// Replies of one path that wait for the test: the n-th request of the path to arrive gets
// replies[n] once the test has released n, so a test decides the order in which overlapping
// requests are answered. Requests beyond the list get the last reply at once. Whatever is still
// held is released when the object goes.
class HeldReplies
{
public:
    HeldReplies(FakeShopServer &server, const QString &path, const QList<FakeReply> &replies)
        : m_state(std::make_shared<State>(replies))
    {
        server.setHandler(path, [state = m_state](const RecordedRequest &) {
            const int n = state->served.fetchAndAddOrdered(1);
            if (n >= state->replies.size())
                return state->replies.last();
            state->gates[n].acquire();
            return state->replies.at(n);
        });
    }
    ~HeldReplies()
    {
        for (QSemaphore &gate : m_state->gates)
            gate.release();
    }
    HeldReplies(const HeldReplies &) = delete;
    HeldReplies &operator=(const HeldReplies &) = delete;

    void release(int n) { m_state->gates[n].release(); }

private:
    struct State {
        explicit State(const QList<FakeReply> &r) : replies(r), gates(r.size()) {}
        QList<FakeReply> replies;
        std::vector<QSemaphore> gates;
        QAtomicInt served;
    };
    std::shared_ptr<State> m_state;
};
