#pragma once

#include "platform/foundation/NetworkStack.h"

#include <QString>

#include <functional>

// How the application reaches its network stack: the network module, loaded when something first
// needs it (the application asks for it right after its first frame), or the stack a program links
// and hands in (the tests). Main thread only.
class NetworkModule
{
public:
    // The stack, loading the module now if that has not been tried; null when it cannot be loaded
    // (error() says why, and whatever needed the network fails with that reason).
    static NetworkStack *stack();
    // Whether the stack is there (loaded or handed in).
    static bool isLoaded();
    // Why the module could not be loaded; empty while nothing failed.
    static QString error();

    // Runs work with the stack once it is there, in the order given, without loading it: what is
    // asked before the first frame (the stored session's cookie) waits for the stack instead of
    // loading it early. Runs at once when the stack is there; dropped when it cannot be loaded.
    static void whenLoaded(std::function<void(NetworkStack &)> work);

    // A program that links the stack hands it in before anything asks for it; the module is then
    // never loaded. Work waiting for the stack runs now.
    static void useLinked(NetworkStack *stack);

    // Where the build put the module; the environment variable ZOV_NETWORK_MODULE overrides it.
    static QString path();

    // Tests: forgets the stack in use (nothing is unloaded); the next stack() loads the module
    // from path. Returns the stack that was in use, to be handed back with useLinked().
    static NetworkStack *useModuleForTesting(const QString &path);
};
