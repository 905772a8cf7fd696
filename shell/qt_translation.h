#pragma once
// Qt's own texts (the buttons and labels of its file, print and message
// dialogs) in Japanese, like the rest of the program.

// Loads Qt's Japanese translation from Qt's translations folder and
// installs it in the application, once. False when the translation is not
// there (Qt's texts then stay English).
bool install_qt_japanese();
