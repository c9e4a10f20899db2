// Start-up as the user sees it: the time from starting a program to its tray icon being shown,
// that is, its window embedded in the tray host and viewable. Starts the program, watches the X
// server every millisecond, prints "icon_ms <milliseconds>" (or "icon_ms lost" after 10 s), then
// ends the program.
//     icon-timer <program> [arguments...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

// Passed to posix_spawn, so the started program inherits this process's environment, DISPLAY
// included.
extern char** environ;

namespace {

// xcb hands out replies allocated with malloc, so they are released with std::free when the
// pointer goes out of scope. A failed request gives a null reply and an empty pointer.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* value)
{
    return Reply<T>(value, &std::free);
}

xcb_atom_t atom(xcb_connection_t* x, const char* name)
{
    const auto answer =
        reply(xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr));
    // Without a reply the atom is XCB_ATOM_NONE, and then no window can match the PID property.
    return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether a viewable window of process `pid` sits inside another window (the tray host's).
bool embeddedIcon(xcb_connection_t* x, xcb_window_t root, xcb_atom_t pidAtom, pid_t pid)
{
    // Walks the whole window tree depth first, with `parents` as the stack, starting from the
    // root.
    std::vector<xcb_window_t> parents{root};
    while (!parents.empty()) {
        const xcb_window_t parent = parents.back();
        parents.pop_back();
        const auto tree = reply(xcb_query_tree_reply(x, xcb_query_tree(x, parent), nullptr));
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        std::vector<xcb_get_property_cookie_t> pids;
        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        // All requests for the children are sent before any reply is awaited, so each parent costs
        // one round trip rather than two per child.
        for (int i = 0; i < count; ++i) {
            pids.push_back(xcb_get_property(x, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1));
            attributes.push_back(xcb_get_window_attributes(x, children[i]));
        }
        for (int i = 0; i < count; ++i) {
            const auto owner = reply(xcb_get_property_reply(x, pids[i], nullptr));
            const auto state = reply(xcb_get_window_attributes_reply(x, attributes[i], nullptr));
            // _NET_WM_PID is a single 32-bit CARDINAL, so only a 4-byte value is read. Windows
            // without the property give length 0 and do not match.
            const bool ours =
                owner && xcb_get_property_value_length(owner.get()) == 4 &&
                *static_cast<const uint32_t*>(xcb_get_property_value(owner.get())) == uint32_t(pid);
            // `parent != root` rejects the program's own top-level windows: only a window
            // reparented into another one counts.
            if (ours && parent != root && state && state->map_state == XCB_MAP_STATE_VIEWABLE)
                return true;
            parents.push_back(children[i]);
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fputs("usage: icon-timer <program> [arguments...]\n", stderr);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("icon-timer: no X server\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t pidAtom = atom(x, "_NET_WM_PID");

    // The clock starts before the spawn, so the time to launch the program is part of the result.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // argv[1] is used as a path, with no PATH search. The program gets argv[1] as its own argv[0]
    // and the remaining arguments after it.
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror("icon-timer: cannot start the program");
        return 1;
    }
    bool shown = false;
    // Each look walks the whole tree, so a cycle takes the walk plus the 1 ms sleep.
    while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        shown = embeddedIcon(x, root, pidAtom, pid);
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    if (shown)
        std::printf("icon_ms %.1f\n", elapsed.count());
    else
        std::puts("icon_ms lost");
    // The program is reaped with waitpid, so it does not linger as a zombie. This happens whether
    // or not the icon was seen.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    return 0;
}
