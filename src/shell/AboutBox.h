#pragma once

class QWidget;

namespace medvale::shell {

// frmabout: the product's name and how to reach its makers, modal and centred on the screen.
void ShowAboutBox(QWidget* parent);

} // namespace medvale::shell
