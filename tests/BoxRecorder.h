#pragma once
#include "Dialogs.h"

#include <vector>

// Records the message boxes shown while it lives, instead of showing them.
class BoxRecorder {
public:
    BoxRecorder()
    {
        previous_ = replaceMessageBox([this](const TMessageBox& box) { boxes.push_back(box); });
    }
    ~BoxRecorder() { replaceMessageBox(std::move(previous_)); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<TMessageBox> boxes;

private:
    TMessageBoxShow previous_;
};
