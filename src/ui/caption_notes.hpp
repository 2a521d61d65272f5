#pragma once

#include "operations/operation.hpp"

class QWidget;

namespace tesmara::ui {

// Some of the forms' captions say less than, or other than, what the field
// holds ("刀具百分百" is a step in mm, not a percentage). The captions stay as
// the shop knows them; a tip on the caption and a hint in the empty box
// tell what is meant.
void addCaptionNotes(QWidget* window, const Operation& op);

}  // namespace tesmara::ui
