#pragma once

#include "model/Records.h"
#include "ui/look/Backdrop.h"
#include "ui/look/Look.h"

#include <optional>

class Avatar;
class FritzModel;
class QVariantAnimation;
class SymbolButton;
class SymbolView;
class Text;

// The call pop-up's content: who calls or is called, the call's state, and buttons to close,
// call a missed caller back and copy the number. Follows the model's active call by itself.
class CallPopupView : public Backdrop
{
    Q_OBJECT
public:
    explicit CallPopupView(FritzModel& m, QWidget* parent = nullptr);

    // The status line: "Eingehender Anruf", "Verbunden seit 14:05" and so on.
    static QString phaseText(const LiveCall& call);
    // Green without a call or while it runs, red when missed, grey when ended.
    static Look::Tone stateTone(const std::optional<LiveCall>& call);
    // The symbol shown where the call has no photo.
    static QString stateSymbol(const std::optional<LiveCall>& call);

    bool isPulsing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void updatePulse();
    QRectF pulseCircle() const;

    FritzModel& m_model;
    std::optional<LiveCall> m_call;
    bool m_filled = false;
    QWidget* m_badge;
    Avatar* m_avatar;
    SymbolView* m_symbol;
    Text* m_status;
    Text* m_name;
    Text* m_detail;
    Text* m_own;
    SymbolButton* m_close;
    SymbolButton* m_callBack;
    SymbolButton* m_copy;
    QVariantAnimation* m_pulse;
};
