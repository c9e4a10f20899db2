#pragma once

#include <QWidget>

class FritzModel;
class LogLines;
class QLineEdit;
class QListView;

// The content of the window "log": the router's event log with a filter field and a reload
// button. It loads the log by itself when it comes on screen while the log is still empty.
class LogView : public QWidget
{
    Q_OBJECT
public:
    explicit LogView(FritzModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {640, 520}; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void copySelection() const;

    FritzModel& m_model;
    LogLines* m_lines;
    QLineEdit* m_filter;
    QListView* m_list;
};
