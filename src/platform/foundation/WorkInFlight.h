#pragma once

#include <QtGlobal>

// A count of the work the application has under way that goes on to change what it shows without
// anyone doing anything more, of the kinds no other count covers: the network's requests and the
// picture loads are counted where they are made (NetWorking, ImageLoader). The tests read it to
// tell an application still working towards what they wait for from one that has done all it was
// going to do; the application itself never reads it.
class WorkInFlight
{
public:
    enum class Kind {
        Page,   // a web view's page, from the view's load until the engine says it finished (the
                // engine's own loading and start, on a thread of its own, included)
        Script, // a script the application runs in a page, until its answer is back
    };

    // One piece of work: under way from start() until stop() or the piece's end. Starting a
    // piece under way, or stopping one that is not, changes nothing.
    class Piece
    {
    public:
        explicit Piece(Kind kind) : m_kind(kind) {}
        ~Piece() { stop(); }
        Piece(const Piece &) = delete;
        Piece &operator=(const Piece &) = delete;

        void start();
        void stop();
        bool isRunning() const { return m_running; }

    private:
        Kind m_kind;
        bool m_running = false;
    };

    // Pieces under way, of one kind or of all.
    static int running(Kind kind);
    static int running();
    // Starts and stops so far: what changed between two looks that each saw nothing under way.
    static quint64 changes();
};
