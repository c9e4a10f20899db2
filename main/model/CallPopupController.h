#pragma once

#include <QObject>

class FritzModel;

// Owner of the floating call panel. The model asks it to show the active call or to hide;
// the panel itself arrives with the user interface, until then only the requests are announced.
class CallPopupController : public QObject
{
    Q_OBJECT
public:
    explicit CallPopupController(QObject* parent = nullptr);

    void show(FritzModel& model);
    void hide();

signals:
    void shown();
    void hidden();
};
