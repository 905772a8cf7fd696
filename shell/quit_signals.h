#pragma once
// SIGTERM, SIGINT and SIGHUP close the main frame as the close box does
// (save question, settings), on the UI thread.

class QWidget;

// Installs the handlers; the window is closed when one arrives. Call once,
// from the UI thread.
void close_on_quit_signals(QWidget* window);
