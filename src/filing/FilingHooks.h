#pragma once
// Calls from the filing rules up to the windows, installed by the windows.
// Each member may stay empty; then nothing happens.

#include <functional>

namespace ov {

struct FilingHooks {
    // The browser's data changed: refresh its grid (PopulateBrowserForm and
    // UpdateInactiveBrowser when it is loaded).
    std::function<void()> refreshBrowser;
    // The location list shows stale rows (a location was added or deleted).
    std::function<void()> refreshLocationList;
    // Lets pending window messages run during a long extension of a
    // location. Runs inside the rule's transaction, so an installed handler
    // must keep user input out (QEventLoop::ExcludeUserInputEvents).
    std::function<void()> processEvents;
};

FilingHooks& filingHooks();

// The members above, each doing nothing when it is empty.
void refreshBrowserData();
void refreshLocationList();
void letWindowsBreathe();

} // namespace ov
