"""A few Xlib calls through ctypes (no python-xlib on the machines): one
connection to the test display, for window properties, geometry, pixels and
client messages."""

import ctypes
import ctypes.util


class DesktopError(RuntimeError):
    pass


_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", _Window),
        ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
        ("window", _Window), ("message_type", _Atom),
        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class _XImageHead(ctypes.Structure):
    """The leading fields of XImage, up to what reading its pixels needs."""
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ALL_PLANES = ctypes.c_ulong(-1).value
_Z_PIXMAP = 2
IS_VIEWABLE = 2


class Xlib:
    """One connection to the test display; windows may vanish at any time,
    so X errors are swallowed and calls on a gone window return None."""

    _lib = None
    _handler = None

    def __init__(self, display):
        if Xlib._lib is None:
            lib = ctypes.CDLL(ctypes.util.find_library("X11"))
            lib.XOpenDisplay.restype = ctypes.c_void_p
            lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
            lib.XDefaultRootWindow.restype = _Window
            lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
            lib.XInternAtom.restype = _Atom
            lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
            lib.XQueryTree.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Window),
                                       ctypes.POINTER(_Window), ctypes.POINTER(ctypes.POINTER(_Window)),
                                       ctypes.POINTER(ctypes.c_uint)]
            lib.XGetWindowProperty.argtypes = [
                ctypes.c_void_p, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
                ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
            lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, _Window,
                                                 ctypes.POINTER(_XWindowAttributes)]
            lib.XTranslateCoordinates.argtypes = [
                ctypes.c_void_p, _Window, _Window, ctypes.c_int, ctypes.c_int,
                ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(_Window)]
            lib.XGetSelectionOwner.restype = _Window
            lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, _Atom]
            lib.XSendEvent.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_long,
                                       ctypes.POINTER(_XEvent)]
            lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
            lib.XFree.argtypes = [ctypes.c_void_p]
            lib.XGetImage.restype = ctypes.c_void_p
            lib.XGetImage.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
            lib.XDestroyImage.argtypes = [ctypes.c_void_p]
            lib.XQueryPointer.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Window),
                                          ctypes.POINTER(_Window)] + [ctypes.POINTER(ctypes.c_int)] * 4 + [
                                              ctypes.POINTER(ctypes.c_uint)]
            lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
            lib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
            Xlib._handler = _ERROR_HANDLER(lambda _dpy, _event: Xlib._on_error())
            lib.XSetErrorHandler(Xlib._handler)
            Xlib._lib = lib
        self._dpy = Xlib._lib.XOpenDisplay(display.encode())
        if not self._dpy:
            raise DesktopError(f"cannot open display {display}")
        self.root = Xlib._lib.XDefaultRootWindow(self._dpy)
        self._atoms = {}

    _errors = 0

    @staticmethod
    def _on_error():
        Xlib._errors += 1
        return 0

    def close(self):
        if self._dpy:
            Xlib._lib.XCloseDisplay(self._dpy)
            self._dpy = None

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = Xlib._lib.XInternAtom(self._dpy, name.encode(), 0)
        return self._atoms[name]

    def _checked(self, call):
        """Runs call() synchronously; None when it raised an X error."""
        Xlib._lib.XSync(self._dpy, 0)
        before = Xlib._errors
        result = call()
        Xlib._lib.XSync(self._dpy, 0)
        return None if Xlib._errors != before else result

    def pixels(self, rect):
        """The raw pixels of the screen in rect (x, y, w, h), as bytes; None
        when the server refuses."""
        x, y, w, h = rect
        image = self._checked(lambda: Xlib._lib.XGetImage(self._dpy, self.root, x, y, w, h, _ALL_PLANES,
                                                          _Z_PIXMAP))
        if not image:
            return None
        try:
            head = ctypes.cast(image, ctypes.POINTER(_XImageHead)).contents
            return ctypes.string_at(head.data, head.bytes_per_line * head.height)
        finally:
            Xlib._lib.XDestroyImage(image)

    def pointer(self):
        """The pointer's position on the screen."""
        root, child = _Window(), _Window()
        x, y, wx, wy = (ctypes.c_int() for _ in range(4))
        mask = ctypes.c_uint()
        Xlib._lib.XQueryPointer(self._dpy, self.root, ctypes.byref(root), ctypes.byref(child), ctypes.byref(x),
                                ctypes.byref(y), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask))
        return x.value, y.value

    def query_tree(self, window):
        """(parent, [children bottom to top]) or None when the window is gone."""
        root, parent = _Window(), _Window()
        children = ctypes.POINTER(_Window)()
        count = ctypes.c_uint()
        ok = self._checked(lambda: Xlib._lib.XQueryTree(self._dpy, window, ctypes.byref(root),
                                                         ctypes.byref(parent), ctypes.byref(children),
                                                         ctypes.byref(count)))
        if not ok:
            return None
        kids = [children[i] for i in range(count.value)]
        if children:
            Xlib._lib.XFree(children)
        return parent.value, kids

    def all_windows(self):
        found, todo = [], [self.root]
        while todo:
            tree = self.query_tree(todo.pop())
            if tree:
                found.extend(tree[1])
                todo.extend(tree[1])
        return found

    def property(self, window, name):
        """Property value: bytes for 8-bit formats, list of ints otherwise;
        None when unset or the window is gone."""
        actual_type, fmt = _Atom(), ctypes.c_int()
        nitems, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self._checked(lambda: Xlib._lib.XGetWindowProperty(
            self._dpy, window, self.atom(name), 0, 1 << 20, 0, 0, ctypes.byref(actual_type),
            ctypes.byref(fmt), ctypes.byref(nitems), ctypes.byref(after), ctypes.byref(data)))
        if status is None or status != 0 or not actual_type.value:
            if data:
                Xlib._lib.XFree(data)
            return None
        try:
            if fmt.value == 8:
                return ctypes.string_at(data, nitems.value)
            kind = ctypes.c_ulong if fmt.value == 32 else ctypes.c_ushort
            array = ctypes.cast(data, ctypes.POINTER(kind))
            return [array[i] for i in range(nitems.value)]
        finally:
            Xlib._lib.XFree(data)

    def attributes(self, window):
        attrs = _XWindowAttributes()
        ok = self._checked(lambda: Xlib._lib.XGetWindowAttributes(self._dpy, window, ctypes.byref(attrs)))
        return attrs if ok else None

    def geometry(self, window):
        """(x, y, width, height) on the screen, or None when the window is gone."""
        attrs = self.attributes(window)
        if attrs is None:
            return None
        x, y, child = ctypes.c_int(), ctypes.c_int(), _Window()
        ok = self._checked(lambda: Xlib._lib.XTranslateCoordinates(
            self._dpy, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child)))
        if not ok:
            return None
        return x.value, y.value, attrs.width, attrs.height

    def selection_owner(self, name):
        return Xlib._lib.XGetSelectionOwner(self._dpy, self.atom(name))

    def send_client_message(self, window, message_type, values, target=None, mask=0):
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self.atom(message_type)
        event.xclient.format = 32
        for i, value in enumerate(values):
            event.xclient.data[i] = value
        ok = self._checked(lambda: Xlib._lib.XSendEvent(
            self._dpy, window if target is None else target, 0, mask, ctypes.byref(event)))
        if not ok:
            raise DesktopError(f"could not send {message_type} to window {window:#x}")
