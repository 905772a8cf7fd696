"""The few Xlib and XTest calls the tests of the program as built need on an
X display: the largest window shown, its place, its focus, keys typed and
the pointer moved and pressed as a person would."""
import ctypes
import subprocess
import sys
import time

IS_VIEWABLE = 2
XK_CONTROL_L = 0xFFE3
XK_C = 0x63
XK_S = 0x73
XK_V = 0x76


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
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

    def largest_shown(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x.XQueryTree(self.d, self.x.XDefaultRootWindow(self.d), ctypes.byref(root), ctypes.byref(parent),
                          ctypes.byref(children), ctypes.byref(count))
        best, area = None, 0
        for i in range(count.value):
            a = WindowAttributes()
            if self.x.XGetWindowAttributes(self.d, children[i], ctypes.byref(a)) and a.map_state == IS_VIEWABLE \
                    and a.width * a.height > area:
                best, area = children[i], a.width * a.height
        if children:
            self.x.XFree(children)
        return best

    def geometry(self, window):
        """x, y, width, height of a top-level window on the screen."""
        a = WindowAttributes()
        self.x.XGetWindowAttributes(self.d, window, ctypes.byref(a))
        return a.x, a.y, a.width, a.height

    def focus(self, window):
        self.x.XSetInputFocus(self.d, window, 2, 0)  # RevertToParent, CurrentTime
        self.x.XSync(self.d, 0)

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


def wait_for(what, test, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        result = test()
        if result:
            return result
        time.sleep(0.25)
    sys.exit(f"{what} within {seconds} s: no")


def end_program(program):
    """Asks the program to end as the desktop would; its exit status."""
    program.terminate()
    try:
        status = program.wait(30)
    except subprocess.TimeoutExpired:
        program.kill()
        sys.exit("the program did not end when asked")
    return status
