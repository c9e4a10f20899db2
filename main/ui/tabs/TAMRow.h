#pragma once

#include "model/Records.h"

#include <QWidget>

class ElidedText;
class FritzModel;
class SymbolButton;
class Text;
class TwoLines;

// One answering-machine message: play or stop, the caller, date and length, call back and
// delete. The model asks before it deletes.
class TAMRow : public QWidget
{
    Q_OBJECT
public:
    explicit TAMRow(FritzModel& model, QWidget* parent = nullptr);

    // Shows `message`; `playing` says whether its recording is the one playing.
    void setMessage(const TAMMessage& message, bool playing);
    const TAMMessage& message() const { return m_message; }

    // Date, " · ", length and " Min", the router's texts unchanged.
    static QString when(const TAMMessage& message);

private:
    FritzModel& m_model;
    TAMMessage m_message;
    SymbolButton* m_play;
    TwoLines* m_lines;
    ElidedText* m_caller;
    Text* m_when;
    SymbolButton* m_callBack;
    SymbolButton* m_delete;
};
