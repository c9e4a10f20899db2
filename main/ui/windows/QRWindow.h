#pragma once

#include "model/FritzModel.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class ElidedText;
class QRCodeView;
class Spinner;
class SymbolButton;
class Text;
class WrappedText;

// The content of the window "qr": the code with which a phone joins one of the router's
// WLANs, its name and, on request, its password. Which WLAN it shows is stored under
// "qrWLAN" by the network tab; without a match it shows the first guest WLAN. The password
// stays in this window: it is never stored, and leaves only when the user copies it.
class QRWindow : public QWidget
{
    Q_OBJECT
public:
    explicit QRWindow(FritzModel& model, QWidget* parent = nullptr);

    // The WLAN whose id is `stored`, else the first guest WLAN.
    static std::optional<WLANInfo> choose(const QList<WLANInfo>& wlans, int stored);

protected:
    void showEvent(QShowEvent* event) override;

private:
    static int stored();
    void loadIfAsked();
    QCoro::Task<> load();
    void fail(const QString& error);
    void showState();

    FritzModel& m_model;
    std::optional<FritzModel::WLANQR> m_result;
    std::optional<QString> m_error;
    bool m_showPW = false;
    std::optional<int> m_loaded; // the stored id the last load started with
    quint64 m_loads = 0;

    QWidget* m_code;
    ElidedText* m_ssid;
    QRCodeView* m_image;
    QWidget* m_passwordRow;
    WrappedText* m_password;
    SymbolButton* m_reveal;
    QWidget* m_failure;
    Text* m_errorText;
    Spinner* m_spinner;
};
