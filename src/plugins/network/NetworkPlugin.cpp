// The network module: the Qt Network stack as a plugin the application loads after its first frame.
#include "platform/network/QtNetworkStack.h"

#include <QtPlugin>

class NetworkPlugin : public QtNetworkStack
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NetworkStack_iid)
    Q_INTERFACES(NetworkStack)
};

#include "NetworkPlugin.moc"
