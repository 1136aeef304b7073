#include "platform/TaskbarExclusion.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ManagedWindow.h"

namespace memvane {

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct StateAtoms {
    xcb_atom_t state;
    xcb_atom_t skipTaskbar;
    xcb_atom_t skipPager;
};

const StateAtoms& stateAtoms(xcb_connection_t* connection) {
    // One X connection per process: the atoms are asked for once.
    static const StateAtoms atoms{internAtom(connection, "_NET_WM_STATE"),
                                  internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                  internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    return atoms;
}

// A window not yet mapped carries its state as a property, which the
// window manager reads when the window is mapped. Qt merges its own states
// into what it finds there.
void setStateProperty(xcb_connection_t* connection, xcb_window_t window, const StateAtoms& atoms) {
    std::vector<xcb_atom_t> states;
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atoms.state, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) /
                           sizeof(xcb_atom_t);
        states.assign(values, values + count);
    }
    for (const xcb_atom_t wanted : {atoms.skipTaskbar, atoms.skipPager}) {
        if (std::find(states.begin(), states.end(), wanted) == states.end()) {
            states.push_back(wanted);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
}

// A mapped window's state belongs to the window manager, which changes it
// on request.
void requestState(xcb_connection_t* connection, xcb_window_t window, const StateAtoms& atoms) {
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return;
    }
    constexpr std::uint32_t kAdd = 1;
    constexpr std::uint32_t kSourceApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms.state;
    message.data.data32[0] = kAdd;
    message.data.data32[1] = atoms.skipTaskbar;
    message.data.data32[2] = atoms.skipPager;
    message.data.data32[3] = kSourceApplication;
    std::array<char, 32> event{};
    std::memcpy(event.data(), &message, sizeof message);
    xcb_send_event(connection, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   event.data());
}

}  // namespace

TaskbarExclusion::TaskbarExclusion(QObject* parent) : QObject(parent) {}

bool TaskbarExclusion::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before Qt maps the window. A spontaneous one
    // tells of a window brought back from being minimised: the window manager
    // kept its state all along, and the window, though unmapped, is still its
    // own, so writing the property now could undo the window manager's own
    // update (a restored window would go on being listed as hidden).
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isManagedWindow(*widget)) {
            widget->winId();
            apply(widget->windowHandle());
        }
    }
    return false;
}

void TaskbarExclusion::apply(QWindow* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers for X11 too, without a connection.
    if (!x11 || !window || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    if (!connection) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const StateAtoms& atoms = stateAtoms(connection);
    if (atoms.state == XCB_ATOM_NONE) {
        return;
    }
    XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), nullptr));
    if (!attributes) {
        return;
    }
    if (attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
        setStateProperty(connection, id, atoms);
    } else {
        requestState(connection, id, atoms);
    }
    xcb_flush(connection);
}

}  // namespace memvane
