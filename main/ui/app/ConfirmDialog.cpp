#include "ui/app/ConfirmDialog.h"

#include "ui/desktop/AppInfo.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Beside the title, the window manager draws the program's symbol and its buttons (minimise,
// maximise, close), some on both sides of a centred title: room in lines of the title's font.
constexpr int titleBarRoom = 10;

// The width a title bar needs to show `title` whole, in the bold face window managers use, at
// most the screen's width.
int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(title) + titleBarRoom * metrics.height();
    return std::min(width, QGuiApplication::primaryScreen()->availableGeometry().width());
}

} // namespace

bool ConfirmDialog::ask(const QString& title, const QString& text, const QString& button)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setWindowIcon(AppInfo::icon());
    box.setText(title);
    box.setInformativeText(text);
    // A WLAN's or a caller's name must never be read as markup or become a link. QMessageBox
    // offers a format for its main text only, so every label is set once all texts are in.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    QPushButton* action = box.addButton(button, QMessageBox::AcceptRole);
    box.addButton(u"Abbrechen"_s, QMessageBox::RejectRole);
    box.setDefaultButton(action);
    // QMessageBox leaves room for the title in the normal face and 50 px beside it, less than a
    // title bar takes, and the window manager would shorten the title: the button row, which
    // spans the box, holds it as wide as the title bar needs.
    const QMargins margins = box.layout()->contentsMargins();
    if (auto* buttons = box.findChild<QDialogButtonBox*>())
        buttons->setMinimumWidth(titleBarWidth(title) - margins.left() - margins.right());
    // A tray application has no window in front; the question must not hide behind others.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    return box.clickedButton() == action;
}
