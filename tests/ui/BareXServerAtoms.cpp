// A bare X server (xvfb-run starts no window manager) lacks the window-manager atoms that JUCE
// looks up, but does not create, when it connects; creating a window then fails with BadAtom.
// Intern them before JUCE connects (static initialisation runs before the test main), and keep
// this connection open so that the server does not reset and forget them.

#include <dlfcn.h>

#include <initializer_list>

namespace
{
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        display = openDisplay (nullptr);

        if (display == nullptr)
            return;

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0); // a round trip: the atom exists when it returns
    }

    void* display = nullptr;
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
