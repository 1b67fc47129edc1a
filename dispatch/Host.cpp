/*
 * Holds the current host, falling back to a do-nothing default whenever given nullptr.
 */
#include "Host.h"

namespace dispatch {

namespace {
Host defaultHost;
Host* currentHost = &defaultHost;
}  // namespace

Host& host() { return *currentHost; }

void setHost(Host* newHost) { currentHost = newHost ? newHost : &defaultHost; }

}  // namespace dispatch
