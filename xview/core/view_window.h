#pragma once
// The window classes of a view: the "XVIEW" windows (the 3D window and the
// right picture of a side-by-side pair) and the "COMMENTVIEW" pop-up.

#include "platform/window/window.h"

// A visible child of the owner at 0,0 of 64 x 64, answered by XviewWindowProc.
platform::WindowHandle CreateViewWindow(platform::WindowHandle owner);
// A hidden pop-up owned by the owner, answered by CommentWindowProc.
platform::WindowHandle CreateCommentWindow(platform::WindowHandle owner);

platform::LResult XviewWindowProc(platform::WindowHandle window, platform::Message message, platform::WParam w,
                                  platform::LParam l);
platform::LResult CommentWindowProc(platform::WindowHandle window, platform::Message message,
                                    platform::WParam w, platform::LParam l);
