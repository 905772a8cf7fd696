"""The few Xlib and XTest calls the tests of the program as built need on an
X display: the windows shown, their places, their focus, the pixels on the
screen, keys typed and the pointer moved and pressed as a person would."""
import ctypes
import subprocess
import sys
import threading
import time

IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
XK_CONTROL_L = 0xFFE3
XK_ESCAPE = 0xFF1B
XK_RETURN = 0xFF0D
XK_C = 0x63
XK_S = 0x73
XK_V = 0x76

# How long a test waits for what the program or the window system does
# before it gives up (seconds): four times the longest such wait seen
# beside busy loops on every core (a load of 37 on 8 cores), the
# program's start to its first picture under the sanitizers, over 60 s
# there. An entry that runs out of it fails with what it waited for.
DEADLINE = 240


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Image(ctypes.Structure):
    """The leading fields of an XImage."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Grab:
    """Pixels of a rectangle of the screen: rows of 4 bytes a pixel (blue,
    green, red, unused)."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        """red, green, blue"""
        b, g, r = self.rows[y][4 * x:4 * x + 3]
        return r, g, b


# A window that goes away while it is looked at (a box just answered) is
# an error of the display, whose default handler would end the script: it
# is taken as a window no longer shown.
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
IGNORE_X_ERRORS = X_ERROR_HANDLER(lambda display, event: 0)


class Display:
    """One connection to the display of $DISPLAY."""

    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.d = self.x.XOpenDisplay(None)
        if not self.d:
            sys.exit("no X display")
        self.x.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
        self.x.XSetErrorHandler(IGNORE_X_ERRORS)
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                          ctypes.POINTER(ctypes.c_int)]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XGetImage.restype = ctypes.POINTER(Image)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(Image)]
        self.x.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                         ctypes.c_ulong]
        self.x.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        self.x.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                              ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                              ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                              ctypes.POINTER(ctypes.c_void_p)]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

    def shown(self):
        """The top-level windows shown, largest first."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x.XQueryTree(self.d, self.x.XDefaultRootWindow(self.d), ctypes.byref(root), ctypes.byref(parent),
                          ctypes.byref(children), ctypes.byref(count))
        windows = []
        for i in range(count.value):
            a = WindowAttributes()
            if self.x.XGetWindowAttributes(self.d, children[i], ctypes.byref(a)) and a.map_state == IS_VIEWABLE:
                windows.append((a.width * a.height, children[i]))
        if children:
            self.x.XFree(children)
        return [window for _, window in sorted(windows, reverse=True)]

    def largest_shown(self):
        windows = self.shown()
        return windows[0] if windows else None

    def grab(self, x, y, width, height):
        """The screen's pixels in a rectangle of a 24-bit display."""
        image = self.x.XGetImage(self.d, self.x.XDefaultRootWindow(self.d), x, y, width, height, ALL_PLANES,
                                 Z_PIXMAP)
        if not image:
            sys.exit("the screen could not be read")
        i = image.contents
        if i.bits_per_pixel != 32:
            sys.exit(f"a screen of {i.bits_per_pixel} bits a pixel")
        rows = [ctypes.string_at(i.data + row * i.bytes_per_line, 4 * width) for row in range(height)]
        self.x.XDestroyImage(image)
        return Grab(width, height, rows)

    def title(self, window):
        """The window's title as the program set it (_NET_WM_NAME)."""
        kind, size, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong()
        count, data = ctypes.c_ulong(), ctypes.c_void_p()
        name = self.x.XInternAtom(self.d, b"_NET_WM_NAME", 0)
        if self.x.XGetWindowProperty(self.d, window, name, 0, 4096, 0, 0, ctypes.byref(kind), ctypes.byref(size),
                                     ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0:
            return ""
        text = ctypes.string_at(data, count.value).decode(errors="replace") if data.value else ""
        if data.value:
            self.x.XFree(data)
        return text

    def grabs_free(self):
        """Whether no program holds the keyboard or the pointer, as a drag
        does until it has ended: keys typed before would go to it."""
        root = self.x.XDefaultRootWindow(self.d)
        free = self.x.XGrabKeyboard(self.d, root, 0, 1, 1, 0) == 0  # GrabModeAsync, CurrentTime, GrabSuccess
        if free:
            self.x.XUngrabKeyboard(self.d, 0)
            free = self.x.XGrabPointer(self.d, root, 0, 0, 1, 1, 0, 0, 0) == 0
            if free:
                self.x.XUngrabPointer(self.d, 0)
        self.x.XSync(self.d, 0)
        return free

    def geometry(self, window):
        """x, y, width, height of a top-level window on the screen."""
        a = WindowAttributes()
        self.x.XGetWindowAttributes(self.d, window, ctypes.byref(a))
        return a.x, a.y, a.width, a.height

    def focus(self, window):
        self.x.XSetInputFocus(self.d, window, 2, 0)  # RevertToParent, CurrentTime
        self.x.XSync(self.d, 0)

    def focused(self):
        """The window that keys typed now go to."""
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x.XGetInputFocus(self.d, ctypes.byref(window), ctypes.byref(revert))
        return window.value

    def described(self):
        """Where the keyboard is and the windows shown, by title: what a
        wait that ran out saw on the screen."""
        focused = self.focused()
        shown = [(window, self.title(window), self.geometry(window)) for window in self.shown()]
        at = next((f"{title!r}" for window, title, _ in shown if window == focused), f"window {focused:#x}")
        return f"the keyboard at {at}; shown: " + ", ".join(f"{title!r} {place}" for _, title, place in shown)

    def type_keys(self, *keysyms):
        codes = [self.x.XKeysymToKeycode(self.d, k) for k in keysyms]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.d, code, 0, 0)
        self.x.XSync(self.d, 0)

    def key(self, keysym, down):
        """Presses or lets go of one key, as a user holding it."""
        self.xtst.XTestFakeKeyEvent(self.d, self.x.XKeysymToKeycode(self.d, keysym), 1 if down else 0, 0)
        self.x.XSync(self.d, 0)

    def move_pointer(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x.XSync(self.d, 0)

    def left_button(self, down):
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1 if down else 0, 0)
        self.x.XSync(self.d, 0)


def wait_for(what, test, seconds=DEADLINE, seen=None):
    """test's first true result; one that does not come within the time
    fails the test, saying what seen() tells of the state it ran out in."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        result = test()
        if result:
            return result
        time.sleep(0.25)
    sys.exit(f"{what} within {seconds} s: no" + (f" ({seen()})" if seen else ""))


def end_program(program):
    """Asks the program to end as the desktop would; its exit status. One
    that does not end is killed and told of here, not by an exit, so that a
    test ending it on its way out of a failure keeps that failure's message."""
    program.terminate()
    try:
        return program.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        print("the program did not end when asked", file=sys.stderr)
        program.kill()
        return program.wait()


def end_peer(peer):
    """Closes the input of a peer program, which then ends once it has
    answered what it was asked: one killed at once may have told of a read
    whose answer it never sent. One that does not end is killed."""
    peer.stdin.close()
    try:
        peer.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        peer.kill()
        peer.wait()


def read_line(process):
    """The process's next line, or None when none comes within the deadline."""
    line = []
    reader = threading.Thread(target=lambda: line.append(process.stdout.readline()), daemon=True)
    reader.start()
    reader.join(DEADLINE)
    return line[0] if line else None
