#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

namespace medvale::test {

// The widget of that objectName below `root`; a missing one fails the test.
template <typename T = QWidget> T* Child(const QObject* root, const QString& name) {
    T* child = root->findChild<T*>(name);
    if (child == nullptr)
        throw std::runtime_error("no widget named " + name.toStdString());
    return child;
}

} // namespace medvale::test
