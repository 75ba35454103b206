#pragma once
#include <QString>

#include <functional>

// A modal message box with one OK button.
struct TMessageBox {
    enum Icon { NoIcon, Error };
    Icon icon = NoIcon;
    QString caption;
    QString text;
};

// Shows the box and returns once the user has closed it.
void showMessageBox(const TMessageBox& box);

// Puts `show` in the place of the real box, so that tests can record boxes
// instead of blocking on them; returns what it replaces. An empty function
// restores the real box.
using TMessageBoxShow = std::function<void(const TMessageBox&)>;
TMessageBoxShow replaceMessageBox(TMessageBoxShow show);

// The plain message of the platform: the text, the application's title as
// caption, no icon.
void ShowMessage(const QString& text);
