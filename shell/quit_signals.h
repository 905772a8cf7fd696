#pragma once
// SIGTERM, SIGINT and SIGHUP close the main frame as the close box does
// (save question, settings), on the UI thread. Modal dialogs open at that
// moment are closed first, as by their Cancel.

class QWidget;

// Installs the handlers; the window is closed when one arrives. Call from
// the UI thread; a later call hands the signals to another window.
void close_on_quit_signals(QWidget* window);
