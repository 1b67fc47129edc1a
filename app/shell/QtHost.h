// The program's host for the libraries it loads: the busy pointer is the application's wait
// cursor.
#pragma once

#include "dispatch/Host.h"

class QtHost : public dispatch::Host {
public:
    void setBusyPointer(bool busy) override;
};
