/*
 * Ends the program through two replaceable handlers. Without its own handler the orderly way falls
 * back to the immediate one, and that falls back to std::exit.
 */
#include "data/access/ProgramExit.h"

#include <cstdlib>

namespace ov {
namespace {

// A local static is built on first use, so initialization order cannot matter.
std::function<void(int)>& exitHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

std::function<void()>& shutDownHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void requestProgramExit(int code)
{
    if (exitHandler())
        exitHandler()(code);
    else
        std::exit(code);
}

void setProgramExitHandler(std::function<void(int)> handler)
{
    exitHandler() = std::move(handler);
}

void requestShutDown()
{
    if (shutDownHandler())
        shutDownHandler()();
    else
        requestProgramExit(0);
}

void setShutDownHandler(std::function<void()> handler)
{
    shutDownHandler() = std::move(handler);
}

} // namespace ov
