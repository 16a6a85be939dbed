#pragma once
// A stand-in for the main window until it is built: it names the program and
// points to the batch command, which already does the measurement.

#include <QMainWindow>

namespace ventrolla {

class MainWindowPlaceholder : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindowPlaceholder(QWidget* parent = nullptr);
};

}  // namespace ventrolla
