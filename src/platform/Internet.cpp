// The system reachability check over getifaddrs.
#include "platform/Internet.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace ringcraft {

bool SystemInternet::Reachable() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        // An interface that is up and running and not the loopback one carries traffic off the machine.
        const unsigned flags = a->ifa_flags;
        found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace ringcraft
