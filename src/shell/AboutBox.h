#pragma once

class QWidget;

namespace medvale {
class Session;
}

namespace medvale::shell {

// frmabout: the product's name, version and how to reach its makers, and the database the session
// is open on with its layout version; modal and centred on the screen.
void ShowAboutBox(QWidget* parent, Session& session);

} // namespace medvale::shell
