#pragma once
// Calls from the data layer up to the windows, installed by the windows.
// Each member may stay empty; then nothing happens.

#include <functional>

namespace ov {

struct AccessHooks {
    // A category was added: the browser, when it is open and hides its
    // categories view tab, shows that tab again with the caption "Categories".
    std::function<void()> categoryAdded;
};

AccessHooks& accessHooks();

} // namespace ov
