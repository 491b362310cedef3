#pragma once

#include <QString>

namespace rz {

// The state of the main view's current load.
struct NavInfo
{
    // The current navigation passed validation.
    bool pageOk = false;
    // The current navigation has been validated once, with either outcome.
    bool validated = false;
    // A navigation has begun since the program started; never cleared.
    bool started = false;
    // The view reported an error for the current navigation.
    bool navFailed = false;
    // The last address handed to the view by a page request or a retry (links followed inside a
    // page do not change it); a retry repeats its query on the next server.
    QString lastAddress;
};

} // namespace rz
