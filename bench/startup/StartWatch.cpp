// Starts a program and times, from the exec, the moments its windows reach
// the screen: the first viewable top-level window whose title starts with
// PREFIX, and the first whose title contains MARK. Then ends the program
// with SIGTERM, as a desktop session ends it, and times its end (SIGKILL
// after five seconds). Prints "MAPPED MARKED ENDED STATUS": the three times
// in milliseconds (-1 when not seen before the time limit, or when the
// program had to be killed), and its exit code (128 + the signal when a
// signal ended it).
//
//   ovstartwatch PREFIX MARK TIMEOUT_MS -- PROGRAM [ARG ...]
//
// Needs DISPLAY. Polls the window tree every half millisecond, so the
// figures are good to about a millisecond.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string windowTitle(Display* dpy, Window w)
{
    static Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    static Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success
        && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// The titles of every viewable window below w (a window manager puts the
// program's windows inside frames of its own).
void viewableTitles(Display* dpy, Window w, std::vector<std::string>& out, int depth = 0)
{
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable)
            continue;
        const std::string t = windowTitle(dpy, children[i]);
        if (!t.empty())
            out.push_back(t);
        if (depth < 3)
            viewableTitles(dpy, children[i], out, depth + 1);
    }
    if (children)
        XFree(children);
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // windows come and go while the tree is read
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
        std::fprintf(stderr, "usage: ovstartwatch PREFIX MARK TIMEOUT_MS -- PROGRAM [ARG ...]\n");
        return 2;
    }
    const std::string prefix = argv[1], mark = argv[2];
    const int timeoutMs = std::atoi(argv[3]);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "ovstartwatch: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[5], argv + 5);
        _exit(127);
    }
    double mapped = -1, marked = -1;
    while (true) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (ms > timeoutMs)
            break;
        std::vector<std::string> titles;
        viewableTitles(dpy, DefaultRootWindow(dpy), titles);
        for (const std::string& t : titles) {
            if (mapped < 0 && t.rfind(prefix, 0) == 0)
                mapped = ms;
            if (marked < 0 && t.find(mark) != std::string::npos)
                marked = ms;
        }
        if (mapped >= 0 && marked >= 0)
            break;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    int status = 0;
    double ended = -1;
    if (waitpid(pid, &status, WNOHANG) != pid) {
        const auto term = Clock::now();
        kill(pid, SIGTERM);
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() - term < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (done == pid) {
            ended = std::chrono::duration<double, std::milli>(Clock::now() - term).count();
        } else {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    XCloseDisplay(dpy);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    std::printf("%.1f %.1f %.1f %d\n", mapped, marked, ended, code);
    return 0;
}
