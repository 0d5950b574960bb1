#pragma once

#include <memory>

namespace httplib {
class Server;
}

class SandboxShop;

// The sandbox shop on HTTP at 127.0.0.1, logging each request to stderr.
class SandboxServer
{
public:
    explicit SandboxServer(SandboxShop &shop);
    ~SandboxServer();
    SandboxServer(const SandboxServer &) = delete;
    SandboxServer &operator=(const SandboxServer &) = delete;

    // Binds 127.0.0.1:port (0: any free port); returns the bound port, or -1.
    int bind(int port);
    // Answers requests until stop(); false when the server could not run.
    bool listen();
    void stop();

private:
    SandboxShop &m_shop;
    std::unique_ptr<httplib::Server> m_server;
};
