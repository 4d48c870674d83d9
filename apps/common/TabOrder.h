#pragma once
// Chains the keyboard focus through the controls in the order the layouts
// place them: panel by panel from the top left, each panel top to bottom.
class QWidget;

namespace TabOrder {

void followLayout(QWidget *root);

} // namespace TabOrder
